#!/usr/bin/env python3
"""The test command's closing summary: each tree's passed and failed counts from its ctest JUnit
file (or a fuzz run's result lines), the failed tests by name, and a last line "N passed, N failed".
Each argument is NAME=FILE, or NAME=!WHY for a tree that never got to its tests; either a missing
file or a WHY counts as one failure of that tree, so that nothing is left out of the sum."""
import sys
import xml.etree.ElementTree as ET


def from_junit(path):
    passed, failed, skipped = 0, [], 0
    for case in ET.parse(path).getroot().iter('testcase'):
        status = case.get('status', '')
        if status in ('disabled', 'notrun') or case.find('skipped') is not None:
            skipped += 1
            continue
        if case.find('failure') is not None or case.find('error') is not None or status == 'fail':
            failed.append(case.get('name'))
        else:
            passed += 1
    return passed, failed, skipped


def from_lines(path):
    """Lines "ok NAME" and "FAIL NAME", as tools/fuzz.sh's summary file has them."""
    passed, failed = 0, []
    with open(path, encoding='utf-8', errors='replace') as f:
        for line in f:
            word, _, name = line.strip().partition(' ')
            if word == 'ok':
                passed += 1
            elif word == 'FAIL':
                failed.append(name)
    return passed, failed, 0


def results(path):
    """(passed, failed names, skipped) of one tree."""
    if path.startswith('!'):
        return 0, ['(%s)' % path[1:]], 0
    try:
        return (from_junit if path.endswith('.xml') else from_lines)(path)
    except OSError as e:
        return 0, ['(no results: %s: %s)' % (path, e.strerror)], 0
    except ET.ParseError as e:
        return 0, ['(broken results: %s: %s)' % (path, e)], 0


def main(args):
    rows, total_passed, total_failed = [], 0, 0
    for arg in args:
        name, _, path = arg.partition('=')
        passed, failed, skipped = results(path)
        rows.append((name, passed, failed, skipped))
        total_passed += passed
        total_failed += len(failed)
    print('\n== summary')
    width = max((len(r[0]) for r in rows), default=0)
    for name, passed, failed, skipped in rows:
        print('%-*s  %d passed, %d failed%s%s' % (width, name, passed, len(failed),
                                                   ' (%d skipped)' % skipped if skipped else '',
                                                   (': ' + ', '.join(failed)) if failed else ''))
    print('%d passed, %d failed' % (total_passed, total_failed))
    return 1 if total_failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
