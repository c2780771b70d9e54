#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into corpus/ (run once; the
output is committed)."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def cp(s):
    return s.encode("cp1253")


def text(s):
    """A length byte and the text, as TFuzzInput::Text reads it."""
    b = cp(s)
    return bytes([len(b)]) + b


def pairs(ps):
    return bytes([len(ps)]) + b"".join(text(a) + text(b) for a, b in ps)


GREEK48 = "ABGDEZHUIKLMNJOPRSTYFXCVabgdezhuiklmnjoprstyfxcv"
LATIN52 = "ΑΒΨΔΕΦΓΗΙΞΚΛΜΝΟΠ_ΡΣΤΘΩ_ΧΥΖαβψδεφγηιξκλμνοπ_ρστθω_χυζ"
TO_GL = [("θ", "th"), ("χ", "ch"), ("ψ", "ps"), ("ξ", "ks"), ("ου", "ou"), ("μπ", "mp")]
TO_GR = [("th", "θ"), ("ch", "χ"), ("ps", "ψ"), ("ks", "ξ"), ("ou", "ου"), ("a", "aa")]
HTML = '<html><body><p class="x">Καλημέρα σας, <b>φίλοι</b>! Θέλουμε ψωμί.</p>'

SEEDS = {
    "convert": {
        "html_mode1": bytes([1, 1]) + text(GREEK48) + text(LATIN52) + pairs(TO_GL) + pairs(TO_GR) + cp(HTML),
        "html_mode3": bytes([3, 1]) + text(GREEK48) + text(LATIN52) + pairs(TO_GL) + pairs(TO_GR) + cp(HTML),
        "greeklish_mode4": bytes([4, 0]) + text(GREEK48) + text(LATIN52) + pairs(TO_GL) + pairs(TO_GR)
        + cp("Kalhmera sas, thelw psomi kai ouzo; as, sas."),
        "greeklish_mode2": bytes([2, 0, 0, 0, 0, 0]) + cp("as, sas. s:s1\ts <b>"),
        "self_target": bytes([3, 0, 0, 0, 1]) + text("α") + text("αα") + bytes([0]) + cp("α" * 50),
    },
    "replace": {
        "ordinary": text("σ") + text("s") + cp("σας, σας\nλόγος\n"),
        "self": text("a") + text("ab") + cp("aaa\nbab\n"),
        "runaway": text("ab") + text("bbaa") + cp("aaaaaaaaaaaaaaaaaaaaaaaaab\n"),
        "shrink": text("ab") + text("") + cp("aaaabbbb\nabab\n"),
    },
}

PAGE = ('<!DOCTYPE html>\r\n<html lang="el">\r\n<head><meta charset="windows-1253">'
        '<title>Καλημέρα</title></head>\r\n<body>\r\n<p>Η θάλασσα της Χαλκιδικής είναι '
        '<b>ψυχρή</b> &amp; ξεκάθαρη.</p>\r\n<p>Caf#E9 &#931; σας, σας.</p>\r\n</body></html>\r\n')
SEEDS["document"] = {
    "page_cp1253_crlf.htm": PAGE.encode("cp1253"),
    "page_utf8_lf.htm": PAGE.replace("\r\n", "\n").encode("utf-8"),
    "utf8_bom_crlf.txt": "\ufeffΚαλημέρα κόσμε\r\nγειά σας\r\n".encode("utf-8"),
    "cp1253_lone_cr_no_final_end.txt": "ένα\rδύο\nτρία".encode("cp1253"),
    "greeklish_lf.txt": b"kalimera sas\nthelw psomi <b>as</b>\n",
}
with open(os.path.join(HERE, "..", "..", "data", "ZELT.INI"), "rb") as f:
    shipped = f.read()
SEEDS["schemes"] = {
    "shipped_utf8_lf.ini": shipped,
    "shipped_cp1253_crlf.ini": shipped.decode("utf-8").replace("\n", "\r\n").encode("cp1253"),
    "every_line_kind.ini": "[*]Τίτλος\r\n[1]ABGDEZHUIKLMNJOPRSTYFXCVabgdezhuiklmnjoprstyfxcv\r\n"
    "[2]ΑΒΨΔΕΦΓΗΙΞΚΛΜΝΟΠ_ΡΣΤΘΩ_ΧΥΖαβψδεφγηιξκλμνοπ_ρστθω_χυζ\r\n[3]  θ-th   ψ-ps -x y z-\r\n"
    "[4]th-θ ps-ψ\r\n[3]\r\n; comment\r\n[5]nothing\r\n\x1a[*]after the end\r\n".encode("cp1253"),
}

GREEK = "Καλημέρα σας, θέλω ψωμί και ουζάκι.\r\n" * 4
SEEDS["encoding"] = {
    # The first byte picks the shape (Shape() in encoding_fuzz.cpp): 0 as it is.
    "utf16le_crlf.txt": b"\x00\xff\xfe" + GREEK.encode("utf-16-le"),
    "utf16be_lf.txt": b"\x00\xfe\xff" + GREEK.replace("\r\n", "\n").encode("utf-16-be"),
    "utf16_odd_length.txt": b"\x00\xff\xfe\x41\x00\x0a",
    "utf8_few_bad_bytes.txt": b"\x00" + (GREEK * 3).encode("utf-8")[:-40] + b"\xe1\xce\r\n\x80",
    "utf8_too_many_bad_bytes.txt": b"\x00" + GREEK.encode("utf-8") + b"\xe1\xe2\xe3",
    "greek_run_then_cp1253.txt": b"\x03" + "ένα\rδύο\nτρία".encode("cp1253"),
}
SEEDS["options"] = {
    "short_combined": b"-GHd\0-s2\0-ecp1253\0in.txt\0-",
    "long_forms": b"--to-greek\0--scheme=Basic\0--ini\0my.ini\0--encoding=UTF-16LE\0-o\0out.txt",
    "in_place": b"-I\0a.txt\0b.txt\0--\0-c.txt",
    "errors": b"--in-place\0-o\0x\0--bogus=1\0-e\0latin1",
    "help_list": b"--help\0--list-schemes\0--version\0-h",
}

for target, seeds in SEEDS.items():
    d = os.path.join(HERE, "corpus", target)
    os.makedirs(d, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(d, name), "wb") as f:
            f.write(data)
