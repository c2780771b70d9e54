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

for target, seeds in SEEDS.items():
    d = os.path.join(HERE, "corpus", target)
    os.makedirs(d, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(d, name), "wb") as f:
            f.write(data)
