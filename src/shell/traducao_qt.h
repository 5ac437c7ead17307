#pragma once
// Qt's own texts (standard buttons, file and colour dialogs, the line editor's menu) in Portuguese:
// the pt_BR catalogue of Qt installed with the system, and pt_BR as the default locale.

class QTranslator;
class QCoreApplication;

namespace funcoes {

// Installs Qt's pt_BR catalogue on the application (owned by it); nullptr when the catalogue is not
// installed (the texts stay in English and nothing else changes).
QTranslator* InstalarTraducaoQt(QCoreApplication& app);

}  // namespace funcoes
