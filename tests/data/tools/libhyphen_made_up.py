#!/usr/bin/python3
"""libhyphen itself against hyphpat hyphenate --libhyphen on made-up .dic
files, where its rules meet each other far more often than in a language's:
short patterns over a few letters (one of two bytes in UTF-8), "-" and "'",
dots, non-standard changes, one level or two, the header's minimums and
NOHYPHEN, with a fixed seed.  Counts the words that do not come out alike, by
hnj_hyphen_hyphenate2 and by hnj_hyphen_hyphenate3 with --left/--right, and
shows the first of them: a tool for finding libhyphen's rules by
experiment, not a test (words limited to patterns whose values stay inside
libhyphen's buffers).

usage: libhyphen_made_up.py HYPHPAT LIBHYPHEN_WORDS [FILES [SEED]]
"""
import os
import random
import subprocess
import sys
import tempfile


def made_up_dic(rng, utf8):
    letters = ["a", "b", "c", "\u00e4"]
    others = ["-", "'"] + (["\u2019"] if utf8 else [])

    def pattern(pool, nonstandard):
        # No value in front of a word's starting dot or behind its ending
        # one: libhyphen writes those outside its buffers.
        size = rng.randint(1, 4)
        chars = [rng.choice(pool) for _ in range(size)]
        dot_first = rng.random() < 0.2
        dot_last = not nonstandard and rng.random() < 0.2
        values = [0] * (size + 1)
        for gap in range(len(values)):
            if rng.random() < 0.45:
                values[gap] = rng.randint(1, 5)
        if dot_first:
            values[0] = 0
        if dot_last:
            values[-1] = 0
        if nonstandard:
            if size < 2:
                return None
            gap = rng.randint(1, size - 1)
            values[gap] = rng.choice([1, 3, 5, 7])
        text = "." if dot_first else ""
        for gap, c in enumerate(chars + [""]):
            if values[gap]:
                text += str(values[gap])
            text += c
        if dot_last:
            text += "."
        if nonstandard:
            # A change around the hyphen behind letter number gap: start at
            # or before it, cut over it.
            start = rng.randint(max(1, gap - 1), gap)
            cut = rng.randint(gap - start + 1, min(size - start + 1, gap - start + 2))
            old = "".join(chars[start - 1:start - 1 + cut])
            at = gap - start + 1
            new = old[:at] + rng.choice(["", old[at - 1]]) + "=" + \
                rng.choice(["", old[at:at + 1]]) + old[at:]
            text += "/%s,%d,%d" % (new, start, cut)
        return text

    lines = ["UTF-8" if utf8 else "ISO8859-1"]
    for keyword in ["LEFTHYPHENMIN", "RIGHTHYPHENMIN", "COMPOUNDLEFTHYPHENMIN",
                    "COMPOUNDRIGHTHYPHENMIN"]:
        if rng.random() < 0.5:
            lines.append("%s %d" % (keyword, rng.randint(0, 4)))
    if rng.random() < 0.3:
        lines.append("NOHYPHEN " + ",".join(rng.sample(letters + others, rng.randint(1, 3))))
    two_levels = rng.random() < 0.5
    if two_levels:
        for _ in range(rng.randint(1, 4)):
            text = pattern(letters + others, False)
            if text:
                lines.append(text)
        lines.append("NEXTLEVEL")
        if rng.random() < 0.3:
            lines.append("NOHYPHEN " + rng.choice(letters))
    for _ in range(rng.randint(5, 40)):
        text = pattern(letters + ([rng.choice(others)] if rng.random() < 0.2 else []),
                       rng.random() < 0.15)
        if text:
            lines.append(text)
    return "\n".join(lines) + "\n"


def made_up_words(rng, count):
    pool = ["a", "b", "c", "\u00e4", "a", "b", "c", "\u00e4", "-", "'", "1", "."]
    return [
        "".join(rng.choice(pool) for _ in range(rng.randint(1, 10))) for _ in range(count)
    ]


def file_compound_minimums(driver, path):
    dump = subprocess.run([driver, "-d", path], capture_output=True, check=True, text=True,
                          errors="surrogateescape").stdout
    first = dump.splitlines()[0].split()
    return first[first.index("clhmin") + 1], first[first.index("crhmin") + 1]


def main():
    hyphpat, driver = sys.argv[1], sys.argv[2]
    files = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 25
    rng = random.Random(seed)
    failed = 0
    compared = 0
    with tempfile.TemporaryDirectory() as work:
        for number in range(files):
            utf8 = number % 2 == 0
            encoding = "utf-8" if utf8 else "latin-1"
            dic = made_up_dic(rng, utf8)
            words = made_up_words(rng, 200)
            if not utf8:
                words = [w.replace("\u2019", "'") for w in words]
            path = os.path.join(work, "made-up.dic")
            with open(path, "w", encoding=encoding) as out:
                out.write(dic)
            left, right = rng.randint(0, 4), rng.randint(0, 4)
            compound_left, compound_right = file_compound_minimums(driver, path)
            for third in (False, True):
                ours = [hyphpat, "hyphenate", "--libhyphen", "-p", path]
                theirs = [driver, "-n"]
                if third:
                    ours += ["--left=%d" % left, "--right=%d" % right]
                    theirs += ["-3", str(left), str(right), compound_left, compound_right]
                got = subprocess.run(ours, input="\n".join(words) + "\n", capture_output=True,
                                     text=True, encoding="utf-8", errors="surrogateescape")
                want = subprocess.run(theirs + [path], input=("\n".join(words) + "\n").encode(
                    encoding), capture_output=True)
                if got.returncode != 0 or want.returncode != 0:
                    print("dictionary %d: a run failed: %s %s" % (number, got.stderr,
                                                                  want.stderr.decode(
                                                                      errors="replace")))
                    failed += 1
                    continue
                wanted = want.stdout.decode(encoding, errors="surrogateescape").splitlines()
                for word, ours_line, theirs_line in zip(words, got.stdout.splitlines(), wanted):
                    compared += 1
                    if ours_line != theirs_line:
                        failed += 1
                        if failed <= 20:
                            print(ascii("dictionary %d%s, '%s': hyphpat '%s', libhyphen '%s'" %
                                  (number, " (%d %d %s %s)" % (left, right, compound_left,
                                                               compound_right) if third else "",
                                   word, ours_line, theirs_line)))
                            if failed <= 3:
                                print(dic)
    print("%d words of %d made-up dictionaries compared, %d differ" % (compared, files, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
