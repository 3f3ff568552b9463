#!/usr/bin/env python3
"""Writes COUNT random requests for `interpolate`, one per line, five TAB-separated
fields, with a comma as the decimal separator (some fields use a point, which is a
malformed number then, and the right one when the lines are read with '-s .').
The fields lean to the hard cases: the ends of the double and extended ranges,
ties in the sixteenth digit, long digit strings, exponents near 500 and 4932, equal
and nearly equal points, and malformed texts.

Usage: random_requests.py COUNT [SEED]"""
import random
import sys

MALFORMED = ["", " ", "+", "-", "--5", "1,5x", "1 000", "E5", "\x01", "1,5,", "+-1", "0x10",
             "1E5000", "-1E-5000", "1E4990"]
# 1 with 4932 zeros after the separator reads as 1; with 4933 the digits overflow.
LONG = ["1," + "0" * 4932, "1," + "0" * 4933]
EDGES = ["0", "-0", ",", "-,", ",5", "5,", "1E", "1e+", "2e3", "+7", " 1,5 ", "1E400",
         "1E0500", "1E-400", "1E-4999", "1,7976931348623158E308", "1,7976931348623159E308",
         "1,797693134862315E308", "2,2250738585072014E-308", "4,9406564584124654E-324",
         "2,4703282292062327E-324", "2,4703282292062328E-324", "999999999999999",
         "999999999999999,9", "1E15", "0,0001", "0,00009999999999999999", "1E-5",
         "0,2000976225863495"]


def digits(rng, n):
    return str(rng.randrange(10**n)).zfill(n) if n else ""


def decimal(rng):
    """A number written as a person or a program might write it."""
    kind = rng.choice([0, 0, 1, 1, 1, 1, 2, 3, 4, 5, 5, 6, 7, 7, 7])
    sign = rng.choice(["", "", "-", "+"])
    if kind == 0:
        return sign + str(rng.randrange(0, 1000))
    if kind == 1:  # a double written with 15 to 17 digits
        exponent = rng.choice([rng.randrange(-330, 309), rng.randrange(-20, 20)])
        text = repr(rng.uniform(1, 10) * 10.0 ** exponent)
        return sign + text.replace(".", ",")
    if kind == 2:  # sixteen digits ending in 5: ties in the sixteenth digit
        return sign + "0," + digits(rng, 15) + "5" + "E" + str(rng.randrange(-20, 20))
    if kind == 3:  # long digit strings with the separator somewhere inside
        body = digits(rng, rng.randrange(18, 40))
        cut = rng.randrange(len(body) + 1)
        return sign + body[:cut] + "," + body[cut:]
    if kind == 4:  # exponents where the digit rule and the range end
        exponent = rng.choice([rng.randrange(490, 510), rng.randrange(4920, 4960),
                               rng.randrange(300, 330)])
        lead = "0" * rng.randrange(0, 3)
        return sign + digits(rng, rng.randrange(1, 4)) + "E" + rng.choice(["", "+", "-"]) + lead + str(exponent)
    if kind == 5:
        return rng.choice(EDGES)
    if kind == 6:  # many zeros after the separator
        if rng.random() < 0.002:
            return rng.choice(LONG)
        return sign + "0," + "0" * rng.randrange(0, 40) + digits(rng, rng.randrange(1, 20))
    return sign + digits(rng, rng.randrange(1, 16)) + "," + digits(rng, rng.randrange(0, 16))


def field(rng):
    roll = rng.random()
    if roll < 0.01:
        return rng.choice(MALFORMED)
    if roll < 0.02:
        return decimal(rng).replace(",", ".")
    return decimal(rng)


def near(rng, text):
    """A text for a number equal or close to the given one."""
    if rng.random() < 0.5 or not text[-1:].isdigit():
        return text
    return text[:-1] + rng.choice("0123456789")


def request(rng):
    x1 = field(rng)
    x2 = near(rng, x1) if rng.random() < 0.3 else field(rng)
    x = rng.choice([x1, x2, field(rng)])
    y1 = field(rng)
    y2 = near(rng, y1) if rng.random() < 0.2 else field(rng)
    return "\t".join([x1, x, x2, y1, y2])


def main():
    count = int(sys.argv[1])
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 1)
    out = sys.stdout
    for _ in range(count):
        out.write(request(rng) + "\n")


main()
