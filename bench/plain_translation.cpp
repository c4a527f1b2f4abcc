// For the soak: turns each line of standard input, a translation as `vellumora --print` writes
// it, into what a copy of it puts on the clipboard, one line out for each line in, so that the
// script reads the copy it expects without a second set of rules.

#include "core/TranslationText.h"

#include <iostream>
#include <string>

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString plain = vellumora::plainTranslation(QString::fromStdString(line));
        std::cout << plain.toStdString() << std::endl; // flushed: the script waits for each line
    }
    return 0;
}
