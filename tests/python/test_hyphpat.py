"""The Python module hyphpat: its answers against hyphpat hyphenate --tex,
its errors, and its arguments.  Run by CTest with PYTHONPATH set to the
module's build folder, HYPHPAT to the program and HYPHPAT_DATA to
tests/data."""
import os
import subprocess
import threading

import pytest

import hyphpat

DATA = os.environ["HYPHPAT_DATA"]
PROGRAM = os.environ["HYPHPAT"]
HYPHEN_TEX = os.path.join(DATA, "en-us", "hyphen.tex")


def program_answers(patterns, words, left, right, mark, exceptions=None):
    """What hyphpat hyphenate --tex writes for each word."""
    command = [PROGRAM, "hyphenate", "--tex", "-p", patterns, f"--left={left}",
               f"--right={right}", f"--mark={mark}"]
    if exceptions:
        command.append(f"--exceptions={exceptions}")
    run = subprocess.run(command, input="\n".join(words) + "\n", capture_output=True,
                         text=True, encoding="utf-8", check=True)
    return run.stdout.split("\n")[:-1]


def words_of(path):
    with open(path, encoding="utf-8") as text:
        return text.read().split("\n")[:-1]


@pytest.mark.parametrize("folder, patterns, exceptions, left, right, mark", [
    ("en-us", HYPHEN_TEX, None, 2, 3, "-"),
    ("en-us", HYPHEN_TEX, None, 1, 1, "\u00ad"),
    ("en-us", os.path.join(DATA, "libhyphen", "hyph-en-us.pat.txt"),
     os.path.join(DATA, "libhyphen", "hyph-en-us.hyp.txt"), 2, 3, "="),
    ("de", os.path.join(DATA, "de", "hyph-de-1996.pat.txt"), None, 2, 2, "-"),
    ("bg", os.path.join(DATA, "bg", "hyph-bg.pat.txt"), None, 2, 2, "·"),
])
def test_answers_as_the_program(folder, patterns, exceptions, left, right, mark):
    words = words_of(os.path.join(DATA, folder, "words.txt"))
    words += ["  Hyphenation, and more", "", "123", "computer's", "x" * 200]
    expected = program_answers(patterns, words, left, right, mark, exceptions)
    loaded = hyphpat.Patterns(patterns, exceptions=exceptions)
    got = [loaded.hyphenate(word, left, right, mark) for word in words]
    assert got == expected
    # By name too.
    assert [loaded.hyphenate(word, right=right, mark=mark, left=left) for word in words] == got


def test_positions_are_where_the_marks_go():
    loaded = hyphpat.Patterns(HYPHEN_TEX)
    for word in words_of(os.path.join(DATA, "en-us", "words.txt")) + ["Bärenhöhle", "éléphant"]:
        answer = loaded.hyphenate(word, mark="\u2027")
        offsets = [i - n for n, i in enumerate(i for i, c in enumerate(answer) if c == "\u2027")]
        assert loaded.positions(word) == offsets, word
    assert loaded.positions("hyphenation") == [2, 6]
    assert loaded.positions("hyphenation", left=3) == [6]
    assert loaded.positions("") == []


def test_defaults_and_counts():
    loaded = hyphpat.Patterns(HYPHEN_TEX)
    assert loaded.hyphenate("hyphenation") == "hy-phen-ation"
    assert loaded.hyphenate("associate") == "as-so-ciate"  # one of hyphen.tex's exceptions
    assert loaded.exception_count == 14
    assert loaded.pattern_count > 4000
    assert loaded.header_minimums is None
    assert hyphpat.__version__.count(".") == 2


def test_refused_patterns_name_file_and_line(tmp_path):
    source = tmp_path / "bad.pat.txt"
    source.write_bytes(b"a1b\nab12c\n")
    with pytest.raises(hyphpat.PatternError) as raised:
        hyphpat.Patterns(source)
    assert str(raised.value).startswith(f"{source}:2: ")
    assert isinstance(raised.value, ValueError)
    good = tmp_path / "good.pat.txt"
    good.write_bytes(b"a1b\n")
    exceptions = tmp_path / "bad.hyp.txt"
    exceptions.write_bytes(b"ta-ble\nta\xffle\n")
    with pytest.raises(hyphpat.PatternError, match=rf"^{exceptions}:2: invalid UTF-8"):
        hyphpat.Patterns(str(good), exceptions=str(exceptions))


def test_files_that_cannot_be_read(tmp_path):
    with pytest.raises(OSError, match="no-such-file: cannot be read"):
        hyphpat.Patterns(tmp_path / "no-such-file")
    with pytest.raises(OSError):
        hyphpat.Patterns(HYPHEN_TEX, exceptions=tmp_path / "no-such-list")


def test_header_minimums(tmp_path):
    source = tmp_path / "mins.tex"
    source.write_text("% hyphenmins:\n%     typesetting:\n%         left:  1\n"
                      "%         right: 2\n\\patterns{a1b}\n")
    assert hyphpat.Patterns(source).header_minimums == (1, 2)


@pytest.mark.parametrize("call, error", [
    (lambda p: p.hyphenate("word", -1), ValueError),
    (lambda p: p.hyphenate("word", 2, 1000), ValueError),
    (lambda p: p.hyphenate("word", mark=""), ValueError),
    (lambda p: p.hyphenate("word", mark="x" * 17), ValueError),
    (lambda p: p.hyphenate("word", mark="a\0b"), ValueError),
    (lambda p: p.hyphenate(b"word"), TypeError),
    (lambda p: p.hyphenate(), TypeError),
    (lambda p: p.hyphenate("word", 2, 3, "-", 4), TypeError),
    (lambda p: p.hyphenate("word", 2, left=2), TypeError),
    (lambda p: p.hyphenate("word", minimum=2), TypeError),
    (lambda p: p.positions("word", mark="-"), TypeError),
    (lambda p: p.hyphenate("\ud800"), UnicodeEncodeError),
    (lambda p: hyphpat.Patterns(), TypeError),
])
def test_bad_arguments(call, error):
    with pytest.raises(error):
        call(hyphpat.Patterns(HYPHEN_TEX))


def test_a_long_word():
    loaded = hyphpat.Patterns(HYPHEN_TEX)
    word = "hyphenation" * 1000
    answer = loaded.hyphenate(word)
    assert answer.replace("-", "") == word
    assert answer.startswith(loaded.hyphenate(word[:63] + " ").split(" ")[0])


def test_threads_share_one_set():
    loaded = hyphpat.Patterns(HYPHEN_TEX)
    words = words_of(os.path.join(DATA, "en-us", "words.txt"))
    expected = [loaded.hyphenate(word) for word in words]
    results = []

    def work():
        results.append([loaded.hyphenate(word) for word in words])

    threads = [threading.Thread(target=work) for _ in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert results == [expected] * 4
