#!/usr/bin/env python3
"""The wordmill command against the fastest search tools, on real corpora.

Each case runs ours and the peer in turn, the two taking turns to go first, several rounds; a round's
ratio is our wall time over the peer's, and the median of the rounds is printed, with our peak memory.
Before the timing, the two outputs are compared where the tools mean the same, and a mismatch is
shown loudly.

    peers.py WORDMILL [--rounds N] [--only SUBSTRING] [--limits]

The corpora are made once, from Debian's packages, in the cache folder (WORDMILL_BENCH_CACHE, else
$XDG_CACHE_HOME/wordmill-bench, else ~/.cache/wordmill-bench).
"""

import argparse
import collections
import gzip
import hashlib
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

TREE_PARENT = "/usr/include"
TREE = "boost"
GCIDE = "/usr/share/dictd/gcide.dict.dz"
MANPAGES_RU = "/usr/share/man/ru"
MANPAGES_RU_PACKAGE = "manpages-ru"
RU_REPEATS = 12
UTF16_MARK = b"\xff\xfe"
ASCII_LIMIT = 128
OR_WORDS = 100
OR_FIRST_RANK = 500  # of the words by frequency: common enough to be found, rare enough to be words
OR_STEP = 50
BIG_REPEATS = 100  # en this many times: about 4 GB
ONE_LINE_REPEATS = 25  # en as one line this many times: about 1 GB
LINEAR_FACTOR = 4
GROWTH_ROUNDS = 12
# A linear kind measures just under LINEAR_FACTOR (its fixed costs do not grow), and one run's CPU time
# moves by a few per cent on a shared machine: growth within this share above the factor is noise, a
# kind that grows faster than the file shows far beyond it.
GROWTH_NOISE = 0.05
LIST_SIZES = (100, 10000)
MADE_UP_PREFIX = "zqj"
MADE_UP_LETTERS = 4
STARTUP_RUNS = 20
KIB_PER_MIB = 1024
SHOWN_DIFFERENCES = 5
GNU_TIME = "/usr/bin/time"
CONTROL_RUN = re.compile(rb"[\x00-\x1f\x7f]+")


def cache_folder():
    if os.environ.get("WORDMILL_BENCH_CACHE"):
        return os.environ["WORDMILL_BENCH_CACHE"]
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(base, "wordmill-bench")


def say(text):
    print(text, file=sys.stderr, flush=True)


def write_once(path, make):
    """Makes the file through a temporary name, so that an interrupted run leaves no half corpus."""
    if os.path.exists(path):
        return path
    os.makedirs(os.path.dirname(path), exist_ok=True)
    say(f"making {path}")
    partial = path + ".partial"
    with open(partial, "wb") as out:
        make(out)
    os.replace(partial, path)
    return path


def dictzip_text():
    with open(GCIDE, "rb") as raw:
        data = gzip.decompress(raw.read())
    return data.translate(None, bytes(range(ASCII_LIMIT, 256)))


def manpage_text():
    """The pages of the manpages-ru package alone, as dpkg lists its files: other packages put Russian
    pages in the same folders."""
    listed = subprocess.run(["dpkg", "-L", MANPAGES_RU_PACKAGE], check=True, capture_output=True, text=True)
    pages = []
    for path in sorted(listed.stdout.splitlines()):
        if path.startswith(MANPAGES_RU) and path.endswith(".gz") and os.path.isfile(path) and not os.path.islink(path):
            with gzip.open(path, "rb") as page:
                pages.append(page.read())
    return b"".join(pages)


class Corpora:
    def __init__(self, root):
        self.root = root
        self.en = write_once(os.path.join(root, "en", "en.txt"), lambda out: out.write(dictzip_text()))
        self.ru = write_once(os.path.join(root, "ru", "ru.txt"), lambda out: out.write(manpage_text() * RU_REPEATS))
        self.ru16 = write_once(os.path.join(root, "ru16", "ru16.txt"), self._utf16)

    def _utf16(self, out):
        with open(self.ru, "rb") as source:
            out.write(UTF16_MARK + source.read().decode("utf-8").encode("utf-16-le"))

    def relative(self, path):
        return os.path.relpath(path, self.root)

    def or_words(self):
        with open(self.en, "rb") as source:
            counts = collections.Counter(re.findall(rb"\b[a-z]{6,}\b", source.read()))
        ranked = sorted(counts.items(), key=lambda item: (-item[1], item[0]))
        return [word.decode() for word, _ in ranked[OR_FIRST_RANK::OR_STEP][:OR_WORDS]]

    def repeated(self, name, repeats, one_line=False):
        def make(out):
            with open(self.en, "rb") as source:
                data = source.read()
            if one_line:
                data = data.replace(b"\n", b" ")
            for _ in range(repeats):
                out.write(data)

        return write_once(os.path.join(self.root, "big", name), make)


class Run:
    def __init__(self, seconds, cpu_seconds, peak_kib, status):
        self.seconds, self.cpu_seconds, self.peak_kib, self.status = seconds, cpu_seconds, peak_kib, status


def run(argv, cwd, output_path):
    """Runs argv with its output in a file: wall time, CPU time (user and system), the child's peak
    memory, its exit status. GNU time reads the peak, as a process forked from this large one would
    report this one's; the CPU time, in microseconds, is what the kernel counts for GNU time and the
    child it waited for."""
    peak_path = output_path + ".peak"
    with open(output_path, "wb") as out:
        start = time.perf_counter()
        child = subprocess.Popen([GNU_TIME, "-f", "%M", "-o", peak_path] + argv, cwd=cwd, stdout=out,
                                 stderr=subprocess.PIPE)
        errors = child.stderr.read().decode(errors="replace").strip()
        _, status, usage = os.wait4(child.pid, 0)
        seconds = time.perf_counter() - start
        child.returncode = os.waitstatus_to_exitcode(status)
        child.stderr.close()
    if errors:
        say(f"  {argv[0]}: {errors.splitlines()[0]}")
    with open(peak_path) as peak:
        peak_kib = int(peak.read().split()[-1])
    os.remove(peak_path)
    return Run(seconds, usage.ru_utime + usage.ru_stime, peak_kib, child.returncode)


def normalised_lines(path):
    """The found lines as a sorted list, in the form both tools share: a run of control characters is one
    blank, and a CR before the line end is no part of the text."""
    with open(path, "rb") as found:
        lines = found.read().split(b"\n")
    return sorted(CONTROL_RUN.sub(b" ", line.rstrip(b"\r")) for line in lines if line)


def hash_lines(path, ours):
    """path and lower-case SHA-256 from either tool's form."""
    pairs = set()
    with open(path, "rb") as found:
        for line in found.read().splitlines():
            if ours:
                name, _, value = line.rpartition(b":SHA-256:")
                name = name.rpartition(b":")[0]
            else:
                value, _, name = line.partition(b"  ")
            pairs.add((name, value.lower()))
    return sorted(pairs)


def compare(case, ours_path, peer_path):
    """Empty when the outputs agree; else a loud description."""
    if case.check == "none":
        return ""
    if case.check == "hashes":
        ours, theirs = hash_lines(ours_path, True), hash_lines(peer_path, False)
    else:
        ours, theirs = normalised_lines(ours_path), normalised_lines(peer_path)
    if ours == theirs:
        return ""
    ours_only = sorted(set(ours) - set(theirs))
    theirs_only = sorted(set(theirs) - set(ours))
    lines = [f"MISMATCH in {case.name}: ours {len(ours)} lines, {case.peer} {len(theirs)}"]
    lines += [f"  only ours:  {shown(x)}" for x in ours_only[:SHOWN_DIFFERENCES]]
    lines += [f"  only peer:  {shown(x)}" for x in theirs_only[:SHOWN_DIFFERENCES]]
    return "\n".join(lines)


def shown(item):
    text = item if isinstance(item, bytes) else b" ".join(item)
    return text[:160].decode("utf-8", errors="replace")


class Case:
    def __init__(self, name, peer, bar, reached, ours, theirs, cwd, check="lines"):
        self.name, self.peer, self.bar, self.reached = name, peer, bar, reached
        self.ours, self.theirs, self.cwd, self.check = ours, theirs, cwd, check


def cases(wordmill, corpora):
    rg = ["rg", "-j1", "-uuu", "-n", "-H"]
    ug = ["ugrep", "-J1", "-a", "-n", "-H", "-r"]
    ours = [wordmill, "-j1", "--color", "never"]
    en, ru, ru16 = (corpora.relative(p) for p in (corpora.en, corpora.ru, corpora.ru16))
    words_path = write_once(os.path.join(corpora.root, "words", "or100.txt"),
                            lambda out: out.write("\n".join(corpora.or_words()).encode() + b"\n"))
    with open(words_path) as listed:
        words = listed.read().split()
    tree, home = TREE_PARENT, corpora.root
    sha = ["sh", "-c", f"find {TREE} -type f -print0 | xargs -0 sha256sum"]
    return [
        Case("deadlock in tree, case", "rg", 1.7, 1.3, ours + ["-s", "deadlock", TREE], rg + ["deadlock", TREE], tree),
        Case("deadlock in tree, no case", "rg", 1.7, 1.3, ours + ["deadlock", TREE], rg + ["-i", "deadlock", TREE],
             tree),
        Case("deadlock in tree, case, 8 threads", "rg", 1.7, 1.3,
             [wordmill, "-j8", "--color", "never", "-s", "deadlock", TREE],
             ["rg", "-j8", "-uuu", "-n", "-H", "deadlock", TREE], tree),
        Case("deadlock in tree, no case, 8 threads", "rg", 1.7, 1.3,
             [wordmill, "-j8", "--color", "never", "deadlock", TREE],
             ["rg", "-j8", "-uuu", "-n", "-H", "-i", "deadlock", TREE], tree),
        Case("Bonaparte in en, case", "rg", 2.0, 1.3, ours + ["-s", "Bonaparte", en], rg + ["Bonaparte", en], home),
        Case("Bonaparte in en, no case", "rg", 2.0, 1.3, ours + ["Bonaparte", en], rg + ["-i", "Bonaparte", en],
             home),
        Case("внимание in ru, no case", "rg", 2.2, 1.4, ours + ["внимание", ru], rg + ["-i", "внимание", ru], home),
        Case("внимание in ru16, no case", "rg", 0.8, 0.5, ours + ["внимание", ru16], rg + ["-i", "внимание", ru16],
             home),
        Case("template class NOT typename in tree", "ugrep --bool", 0.9, 0.6,
             ours + ["template class NOT typename", TREE], ug + ["-i", "--bool", "template class -typename", TREE],
             tree),
        Case("mutex thread NOT atomic, whole file, in tree", "ugrep --files --bool", 0.9, None,
             ours + ["--whole-file", "mutex thread NOT atomic", TREE],
             ug + ["-i", "--files", "--bool", "mutex thread -atomic", TREE], tree),
        Case("mutex NEAR:40 lock in tree", "ugrep regex", 0.9, None, ours + ["mutex NEAR:40 lock", TREE],
             ug + ["-i", "mutex.{0,40}lock|lock.{0,40}mutex", TREE], tree),
        Case("OR of 100 words in en", "rg -f", 2.0, 1.0, ours + ["-s", " OR ".join(words), en],
             rg + ["-f", words_path, en], home),
        Case("regex \\w+_\\d+\\( in tree", "rg", 4.0, 1.8, ours + ["-s", "-k", "regex", r"\w+_\d+\(", TREE],
             rg + [r"\w+_\d+\(", TREE], tree),
        Case("LIKE parliament in en", "ugrep -Z2", 2.5, 1.7, ours + ["LIKE parliament", en],
             ug + ["-i", "-Z2", "parliament", en], home, check="none"),
        Case("typename in tree", "rg", 2.5, 1.6, ours + ["-s", "typename", TREE], rg + ["typename", TREE], tree),
        Case("SHA-256 of tree", "sha256sum", 1.0, None, ours + ["--hash", "sha256", "", TREE], sha, tree,
             check="hashes"),
    ]


def even(rounds):
    """Rounds up to an even number, so that each order of a pair is run as often: with an odd number the
    median falls among the rounds of the order run once more, whose first run is the slower."""
    return rounds + rounds % 2


def measure(case, rounds, outputs):
    ours_out = os.path.join(outputs, "ours.txt")
    peer_out = os.path.join(outputs, "peer.txt")
    ratios, peaks, ours_times, peer_times = [], [], [], []
    # An untimed run of each side warms the cache; its outputs are the ones compared.
    run(case.ours, case.cwd, ours_out)
    run(case.theirs, case.cwd, peer_out)
    mismatch = compare(case, ours_out, peer_out)
    with open(ours_out, "rb") as found:
        case.found = found.read().count(b"\n")
    # The first run of a pair is the slower on a machine whose processors doze between runs (ours by
    # about a tenth of its time when it always went first): the two sides take turns going first.
    for i in range(rounds):
        if i % 2 == 0:
            mine = run(case.ours, case.cwd, ours_out)
            theirs = run(case.theirs, case.cwd, peer_out)
        else:
            theirs = run(case.theirs, case.cwd, peer_out)
            mine = run(case.ours, case.cwd, ours_out)
        ratios.append(mine.seconds / theirs.seconds)
        peaks.append(mine.peak_kib)
        ours_times.append(mine.seconds)
        peer_times.append(theirs.seconds)
    return statistics.median(ratios), max(peaks) / KIB_PER_MIB, statistics.median(ours_times), statistics.median(
        peer_times), mismatch


def verdict(ratio, bar):
    return "met" if ratio <= bar else "MISSED"


def main_table(wordmill, corpora, rounds, only, outputs):
    rows = []
    for case in cases(wordmill, corpora):
        if only and only not in case.name:
            continue
        say(f"{case.name} ...")
        ratio, peak, ours_s, peer_s, mismatch = measure(case, rounds, outputs)
        if mismatch:
            print(mismatch, flush=True)
        reached = "not tried" if case.reached is None else f"{case.reached}"
        rows.append(f"| {case.name} | {case.peer} | {case.bar} | {reached} | {ratio:.2f} | {verdict(ratio, case.bar)} "
                    f"| {ours_s:.3f} / {peer_s:.3f} | {peak:.0f} | {case.found} |"
                    + (" mismatch |" if mismatch else " same |" if case.check != "none" else " not compared |"))
        print(rows[-1], flush=True)
    return rows


def median_seconds(argv, cwd, outputs, rounds):
    out = os.path.join(outputs, "limits.txt")
    results = [run(argv, cwd, out) for _ in range(rounds)]
    return statistics.median(r.seconds for r in results), max(r.peak_kib for r in results) / KIB_PER_MIB


def windows_path(path):
    return "C:" + path.replace("/", "\\")


def limits(wordmill, corpora, rounds, outputs):
    ours = [wordmill, "-j1", "--color", "never"]
    home = corpora.root
    print("\n| limit | measured | goal |\n|---|---|---|", flush=True)
    big = corpora.relative(corpora.repeated("en100.txt", BIG_REPEATS))
    line = corpora.relative(corpora.repeated("en25-one-line.txt", ONE_LINE_REPEATS, one_line=True))
    # In the one line a word found nowhere: a line found would be the whole gigabyte, printed.
    for name, word, path in (("rare word (found 1,400 times) in a 4 GB file", "Bonaparte", big),
                             ("word found nowhere in a 1 GB line", "zyzzogeton", line)):
        seconds, peak = median_seconds(ours + ["-s", word, path], home, outputs, 1)
        print(f"| peak memory, {name} | {peak:.1f} MiB ({seconds:.1f} s) | under 30 MiB |", flush=True)

    empty = write_once(os.path.join(home, "empty", "empty.txt"), lambda out: None)
    startup = statistics.median(run(ours + ["x", empty], home, os.path.join(outputs, "s.txt")).seconds
                                for _ in range(STARTUP_RUNS))
    print(f"| start-up, one empty file | {startup * 1000:.1f} ms | under 15 ms |", flush=True)

    times = corpora.repeated(f"en{LINEAR_FACTOR}.txt", LINEAR_FACTOR)
    kinds = [
        ("boolean", ["Bonaparte"]), ("word", ["-k", "word", "Bonaparte"]), ("wildcard", ["-k", "wildcard", "Bon*te"]),
        ("like", ["-k", "like", "parliament"]), ("regex", ["-k", "regex", r"Bona\w+e"]),
        ("NEAR, lines", ["emperor NEAR:20 Bonaparte"]), ("NEAR, whole file", ["--whole-file", "emperor NEAR:20 Bonaparte"]),
        ("hash", ["--hash", "sha256", "0" * 64]), ("plain", ["-k", "plain", "Bonaparte"]),
        ("boolean-regex", ["-k", "boolean-regex", r"Bona\w+e"]), ("index", ["-k", "index", "Bon*te"]),
        ("multiline", ["-k", "multiline", r"Bona\w+e"]), ("dos", ["-k", "dos", "Bonaparte"]),
    ]
    # Growth compares one program's runs, so it is taken from CPU time, which other work on a shared
    # machine disturbs less than wall time: a round runs both sizes back to back, the smaller first in
    # every other round, and the median of the rounds' ratios is printed.
    for kind, arguments in kinds:
        out = os.path.join(outputs, "limits.txt")
        one, many = [], []
        for i in range(max(rounds, GROWTH_ROUNDS)):
            sizes = ((one, corpora.en), (many, times))
            for times_of, path in sizes if i % 2 == 0 else reversed(sizes):
                times_of.append(run(ours + arguments + [path], home, out).cpu_seconds)
        growth = statistics.median(m / o for o, m in zip(one, many))
        missed = "" if growth <= LINEAR_FACTOR * (1 + GROWTH_NOISE) else ": MISSED"
        print(f"| {LINEAR_FACTOR}x the size, {kind} | {growth:.2f}x the CPU time ({statistics.median(one):.3f} s, "
              f"{statistics.median(many):.3f} s) | {LINEAR_FACTOR}x, give or take {GROWTH_NOISE:.0%}{missed} |",
              flush=True)

    # The same 100 words, then made-up words that occur nowhere in en: every list finds the same lines,
    # so that the times differ only by what the terms cost.
    per_line = {}
    words = corpora.or_words()
    made_up = [MADE_UP_PREFIX + "".join(chr(ord("a") + (i // 26**k) % 26) for k in range(MADE_UP_LETTERS))
               for i in range(max(LIST_SIZES))]
    for size in LIST_SIZES:
        listed = (words + made_up)[:size]
        path = write_once(os.path.join(home, "words", f"list{size}.txt"),
                          lambda out: out.write("\n".join(listed).encode() + b"\n"))
        expression = f"FILELIST {windows_path(path)}"
        compile_s, _ = median_seconds(ours + ["-s", expression, empty], home, outputs, rounds)
        # Once: a long list may take long.
        search_s, peak = median_seconds(ours + ["-s", expression, corpora.en], home, outputs, 1)
        per_line[("words", size)] = search_s - compile_s
        print(f"| a list of {size} words: compile; search of en | {compile_s:.3f} s; {search_s:.2f} s, {peak:.0f} MiB "
              f"| compile under 1 s; 10,000 at most twice 100 |", flush=True)
    # Hashes of nothing in the tree, as a list file: every file is hashed and compared with each list.
    hashes = [hashlib.sha256(str(i).encode()).hexdigest() for i in range(max(LIST_SIZES))]
    for size in LIST_SIZES:
        path = write_once(os.path.join(home, "words", f"hashes{size}.txt"),
                          lambda out: out.write("\n".join(hashes[:size]).encode() + b"\n"))
        expression = f"={windows_path(path)}"
        compile_s, _ = median_seconds(ours + ["--hash", "sha256", expression, empty], home, outputs, rounds)
        tree = os.path.join(TREE_PARENT, TREE)
        search_s, peak = median_seconds(ours + ["--hash", "sha256", expression, tree], home, outputs, rounds)
        per_line[("hashes", size)] = search_s - compile_s
        print(f"| a list of {size} hashes: compile; search of tree | {compile_s:.3f} s; {search_s:.2f} s, {peak:.0f} MiB "
              f"| compile under 1 s; 10,000 at most twice 100 |", flush=True)
    for what in ("words", "hashes"):
        small, large = per_line[(what, min(LIST_SIZES))], per_line[(what, max(LIST_SIZES))]
        print(f"| a list of {max(LIST_SIZES)} {what} per line (search less compile) | {large / small:.2f}x the list of "
              f"{min(LIST_SIZES)} ({small:.2f} s, {large:.2f} s) | at most 2x |", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("wordmill")
    parser.add_argument("--rounds", type=int, default=6, help="made even")
    parser.add_argument("--only", default="")
    parser.add_argument("--limits", action="store_true", help="also the memory, start-up and growth limits")
    args = parser.parse_args()
    wordmill = os.path.abspath(args.wordmill)
    rounds = even(args.rounds)
    corpora = Corpora(cache_folder())
    # Each run writes its outputs to a folder of its own, so that two runs at once do not mix them.
    with tempfile.TemporaryDirectory(prefix="out-", dir=corpora.root) as outputs:
        print(f"{os.cpu_count()} cores; median of {rounds} rounds; {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}")
        print("| case | peer | bar | reached | ratio | | ours / peer, s | our peak, MiB | lines found | output |")
        print("|---|---|---|---|---|---|---|---|---|---|", flush=True)
        main_table(wordmill, corpora, rounds, args.only, outputs)
        if args.limits:
            limits(wordmill, corpora, rounds, outputs)


if __name__ == "__main__":
    main()
