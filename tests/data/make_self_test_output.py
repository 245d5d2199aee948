#!/usr/bin/env python3
"""Writes self_test_output.txt, the text a self-test run must print, from the tables of the
two reference stacks (element words and size lines), independently of the program itself."""

import pathlib


def write_entry(addr, data, cmd=0x39):
    return [cmd & 0xFFFF, cmd >> 16, addr & 0xFFFF, addr >> 16, data & 0xFFFF, data >> 16]


def listing(words):
    stack = [len(words) + 1, 0] + words
    lines = ["0x%04x\n" % w for w in stack]
    lines.append("size of stack %d __________________________________\n" % len(stack))
    return lines


first = write_entry(0x34103C, 0) + write_entry(0x341002, 1)
for k in range(32):
    first += write_entry(0x341080 + 2 * k, 0)
for addr, data in [
    (0x341006, 0x80),
    (0x341008, 0x80),
    (0x341060, 0xFF),
    (0x341032, 0x5000),
    (0x341032, 4),
    (0x341034, 4),
]:
    first += write_entry(addr, data)

second = write_entry(0x341032, 4) + write_entry(0x341034, 4)
second += [0x0139, 0x0002, 0x100E, 0x0034, 0x0139, 0x000A, 0x100E, 0x0034, 0x0001, 0x0000]
second += [0x0139, 0x0002, 0x0000, 0x0034, 0x0139, 0x000A, 0x0000, 0x0034, 0x0000, 0x0400]
second += [0x2000, 0x0000, 0xFAFB, 0x0000]

lines = listing(first) + listing(second)
assert len(lines) == 282 and lines[0] == "0x00f1\n" and lines[243] == "0x0025\n"
out = pathlib.Path(__file__).with_name("self_test_output.txt")
out.write_text("".join(lines), newline="\n")
