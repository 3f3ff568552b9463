#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus into fuzz/corpus/: the requests of the tests' tables,
one file each, in the fuzzer's input layout (each field ended by a backslash and a line
break; the last byte, here the final line break, is the extra separator)."""
import pathlib

ZEROS_4932 = "0" * 4932
ROWS = {
    "all_zero": ["0", "0", "0", "0", "0"],
    "zero_divide": ["2", "0", "2", "1", "5"],
    "fifty": ["0", "5", "10", "0", "100"],
    "twenty": ["1", "2", "3", "10", "30"],
    "quarter": ["0", "1", "4", "0", "1"],
    "third": ["0", "1", "3", "0", "1"],
    "extrapolate": ["0", "3", "1", "0", "1"],
    "fifteenth_digit": ["1", "1", "1,5", "3", "0,2000976225863495"],
    "x_at_x1": ["0", "0", "3", "1E-30", "1"],
    "empty_field": ["", "0", "1", "0", "1"],
    "point_and_spaces": ["1.5", " 1,5 ", "1 000", ",", "-,"],
    "short_forms": [",5", "5,", "1E", "1e+", "2e3"],
    "signs": ["+7", "+", "-", "--5", "1,5x"],
    "tab_before": ["\t1", "0", "1", "0", "1"],
    "range_texts": ["1E4990", "1E0500", "1E400", "1E-400", "1E-4999"],
    "huge_exponents": ["1E5000", "-1E-5000", "1E499", "1E4932", "1E-4951"],
    "long_one": ["1," + ZEROS_4932, "0", "1", "0", "1"],
    "long_overflow": ["1," + ZEROS_4932 + "0", "0", "1", "0", "1"],
    "largest_double": ["0", "1", "1", "0", "1,7976931348623158E308"],
    "beyond_double": ["0", "1", "1", "0", "1,7976931348623159E308"],
    "result_overflow": ["0", "-1", "1", "-1E308", "1E308"],
    "negative_zero": ["0", "1", "1", "-1", "-0"],
    "format_table": ["999999999999999,9", "12345678901234,56", "123456789012345678",
                     "0,000012345", "1,5E-300"],
    "small_results": ["0", "0", "1", "4,94065645841247E-324", "0,00001"],
    "bounds": ["999999999999999", "1E15", "0,0001", "0,001", "2,2250738585072014E-308"],
}


def encode(fields):
    return "".join(f.replace("\\", "\\\\") + "\\\n" for f in fields)


def main():
    folder = pathlib.Path(__file__).parent / "corpus"
    folder.mkdir(exist_ok=True)
    for name, fields in ROWS.items():
        (folder / name).write_text(encode(fields) + "\n", encoding="latin-1")


main()
