// A small Wayland client for the compositor harness's own test: a window, titled by its first
// argument, with a text field whose text Return copies to the clipboard. It shows that a test
// can find a window, type into it and read what it copied, without the application.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QLineEdit field;
    field.setWindowTitle(QApplication::arguments().value(1, QStringLiteral("probe")));
    QObject::connect(&field, &QLineEdit::returnPressed, &field,
                     [&field] { QApplication::clipboard()->setText(field.text()); });
    field.show();
    return QApplication::exec();
}
