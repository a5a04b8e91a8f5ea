#!/usr/bin/env python3
"""The visible-text check against small made-up sources: what it must report
(with file and line) and what it must leave alone."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_visible_texts.py")


class CheckVisibleTexts(unittest.TestCase):
    def run_check(self, files, exceptions=None):
        with tempfile.TemporaryDirectory() as top:
            app = os.path.join(top, "app")
            os.makedirs(app)
            for relative, text in files.items():
                path = os.path.join(app, relative)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as out:
                    out.write(text)
            command = [sys.executable, CHECK, app]
            if exceptions is not None:
                with open(os.path.join(top, "exceptions.txt"), "w", encoding="utf-8") as out:
                    out.write(exceptions)
                command += ["--exceptions", os.path.join(top, "exceptions.txt")]
            done = subprocess.run(command, capture_output=True, text=True)
            return done.returncode, done.stdout + done.stderr

    def test_each_literal_handed_to_the_user_is_named_with_file_and_line(self):
        code, out = self.run_check({
            "a/toast.cpp": 'void f() {\n    CustomToast::showFailedCustomToast(QStringLiteral("Order failed"));\n'
                           '    CustomToast::show(CustomToast::Kind::Success, QString::fromLatin1("Saved"));\n}\n',
            "a/widgets.cpp": 'void g(QLabel *l) {\n    l->setText(QLatin1String("Total"));\n'
                             '    auto *b = new QPushButton(QStringLiteral("Print"), this);\n'
                             '    QLabel caption("Name");\n'
                             '    edit->setPlaceholderText(busy ? QStringLiteral("Wait") : l10n::tr("go"));\n'
                             '    button->setToolTip(QStringLiteral("Sent to ") + name);\n'
                             '    box->addItem(QStringLiteral("Cash"), QStringLiteral("cash"));\n'
                             '    QMessageBox::warning(this, l10n::tr("t"), QStringLiteral("Really?"));\n}\n',
        })
        self.assertEqual(code, 1, out)
        for line in ['app/a/toast.cpp:2: shows the literal text "Order failed"',
                     'app/a/toast.cpp:3: shows the literal text "Saved"',
                     'app/a/widgets.cpp:2: shows the literal text "Total"',
                     'app/a/widgets.cpp:3: shows the literal text "Print"',
                     'app/a/widgets.cpp:4: shows the literal text "Name"',
                     'app/a/widgets.cpp:5: shows the literal text "Wait"',
                     'app/a/widgets.cpp:6: shows the literal text "Sent to "',
                     'app/a/widgets.cpp:7: shows the literal text "Cash"',
                     'app/a/widgets.cpp:8: shows the literal text "Really?"']:
            self.assertIn(line, out)
        self.assertNotIn('"cash"', out)   # the entry's data, not its text
        self.assertEqual(out.count("shows the literal text"), 9, out)

    def test_keys_markup_and_texts_not_shown_as_they_stand_pass(self):
        code, out = self.run_check({
            "b/ok.cpp": 'void h() {\n'
                        '    label->setText(l10n::tr("order_detail_total"));\n'
                        '    label->setText(l10n::fillTokens(l10n::tr("k"), {{"name", name}}));\n'
                        '    label->setText(QStringLiteral("<b>%1</b>").arg(name) + QStringLiteral(" • "));\n'
                        '    label->setText(settings.value(QStringLiteral("printer_name")).toString());\n'
                        '    label->setText(QDate(1, 1, 1).toString(QStringLiteral("dd MMM yyyy")));\n'
                        '    auto *b = new QPushButton(key == QLatin1String("back") ? QStringLiteral("\\u232B") : key);\n'
                        '    // label->setText(QStringLiteral("In a comment"));\n'
                        '    /* CustomToast::showToast(QStringLiteral("In a block")); */\n'
                        '    drawerRow(QStringLiteral("Not a widget call"));\n'
                        '    addItem(QStringLiteral("an_id"), l10n::tr("a_key"));\n'
                        '    label->setText(QStringLiteral("%1%").arg(rate));\n'
                        '}\n',
        })
        self.assertEqual(code, 0, out)

    def test_an_exception_excuses_its_text_and_fails_once_it_is_gone(self):
        source = {"c/size.cpp": 'auto *l = new QLabel(QStringLiteral("80MM"), this);\n'}
        code, out = self.run_check(source, exceptions='# sizes\napp/c/size.cpp "80MM"\n')
        self.assertEqual(code, 0, out)
        code, out = self.run_check(source, exceptions='app/c/size.cpp "80MM"\napp/c/size.cpp "58MM"\n')
        self.assertEqual(code, 1, out)
        self.assertIn('app/c/size.cpp: no longer shows "58MM": delete its exception', out)
        code, out = self.run_check(source, exceptions='app/c/other.cpp "80MM"\n')
        self.assertEqual(code, 1, out)
        self.assertIn('app/c/size.cpp:1: shows the literal text "80MM"', out)


if __name__ == "__main__":
    unittest.main()
