"""A typed user's script: mypy --strict must take it as it is, __index__ arguments and all."""

from typing import List

import kolvex


class Register:
    """A register address of a user's own type, an integer through __index__ (as numpy's are)."""

    def __init__(self, offset: int) -> None:
        self.offset = offset

    def __index__(self) -> int:
        return 0x341000 + self.offset


def main() -> List[int]:
    stack = kolvex.Stack()
    stack.append(0x2000, Register(0x32))
    try:
        stack.multi_read(0x39, 0, Register(0x80), 1000, 2)
    except kolvex.StackFullError as error:
        words: int = error.needed - error.left
        assert words == 4000 - 994 and error.count == 5
    return stack.image()[:5]


if __name__ == "__main__":
    print(main())
