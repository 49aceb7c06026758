"""Runs a check's cases: each case writes a small tree and names the errors the check must report."""
import os
import tempfile


def run_tree_cases(test, cases, check_tree, exact=False):
    """`exact`: nothing but the named errors may be reported."""
    for name, files, expected in cases:
        with test.subTest(name), tempfile.TemporaryDirectory() as root:
            for rel, text in files.items():
                path = os.path.join(root, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, 'w') as f:
                    f.write(text)
            errors = check_tree(root)
            if not expected:
                test.assertEqual(errors, [])
            for wanted in expected:
                test.assertTrue(any(wanted in e for e in errors), f'{wanted!r} not in {errors}')
            if exact:
                test.assertEqual(len(errors), len(expected), errors)
