#!/usr/bin/python3
"""calc_wizard_test.py CLI OXT: with the extension installed, Calc's function list (the
FunctionDescriptions service, which the function wizard reads) holds every registered function
by its registered name (Calc lists add-in names in capitals) in the Add-In category, with the
function's description and each argument by its registered name with the description the
command line's --help prints for it (a code argument's text may go on with its codes)."""
import re
import subprocess
import sys

from calc_office import Office

ADD_IN_CATEGORY = 11


def registered(cli):
    """{name: [argument names]} from `quentax --list`."""
    out = {}
    for line in subprocess.run([cli, "--list"], capture_output=True, text=True,
                               check=True).stdout.splitlines():
        match = re.match(r"(\S+)\((.*?)\)", line)
        if match:
            out[match.group(1)] = [a.strip() for a in match.group(2).split(",") if a.strip()]
    return out


def help_texts(cli, name, arguments):
    """(the one-line help, the purpose paragraph, {argument: description}) from --help, their
    wrapped lines joined again."""
    text = subprocess.run([cli, "--help", name], capture_output=True, text=True,
                          check=True).stdout
    sections = text.split("\n\n")
    one_line = sections[0].splitlines()[1].strip() if len(sections[0].splitlines()) > 1 else ""
    purpose = " ".join(sections[1].split()) if len(sections) > 1 else ""
    described = {}
    block = next((s for s in sections if s.startswith("Arguments\n")), "")
    current = None
    for line in block.splitlines()[1:]:
        head = line[2:].split(" ", 1)
        if line.startswith("  ") and not line.startswith("   ") and head[0] in arguments:
            current = head[0]
            described[current] = head[1].strip() if len(head) > 1 else ""
        elif current:
            described[current] += " " + line.strip()
    return one_line, purpose, described


def main(cli, oxt):
    functions = registered(cli)
    with Office() as office:
        office.install_extension(oxt)
        office.restart()
        listing = office.function_descriptions()
        entries = {}
        for i in range(listing.getCount()):
            e = {p.Name: p.Value for p in listing.getByIndex(i)}
            entries[e["Name"].upper()] = (e["Category"], e["Description"],
                                  [(a.Name, a.Description) for a in e.get("Arguments") or ()])
    failures = []
    for name, arguments in functions.items():
        if name.upper() not in entries:
            failures.append("%s: not in Calc's function list" % name)
            continue
        category, description, wizard_arguments = entries[name.upper()]
        one_line, purpose, described = help_texts(cli, name, arguments)
        if category != ADD_IN_CATEGORY:
            failures.append("%s: category %s, not Add-In" % (name, category))
        # --help follows an x twin's purpose with a sentence naming its twin.
        if not description or not (description == one_line or purpose.startswith(description)):
            failures.append("%s: description %r, not %r" % (name, description, purpose))
        if [a for a, _ in wizard_arguments] != arguments:
            failures.append("%s: arguments %s, not %s"
                            % (name, [a for a, _ in wizard_arguments], arguments))
            continue
        for argument, text in wizard_arguments:
            # The wizard lists the codes after the text, which --help shows as a table.
            wizard_text = " ".join(text.split()).replace("the codes below", "the table below")
            if not described.get(argument) or not wizard_text.startswith(described[argument]):
                failures.append("%s: argument %s described as %r, not %r"
                                % (name, argument, text, described.get(argument)))
    for line in failures:
        print(line)
    print("%d functions in the wizard: %d complete, %d failures"
          % (len(functions), len(functions) - len({f.split(":")[0] for f in failures}), len(failures)))
    return 1 if failures or len(functions) != 81 else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
