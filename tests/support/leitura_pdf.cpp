#include "leitura_pdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace qvrtest {

namespace {

QString rodarLeituraPdf(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

QString CodigosNoPdf(const QString& pdf, int pagina, bool bruto)
{
    const QFileInfo info(pdf);
    const QString prefixo = info.fileName() + QStringLiteral("-pg") + QString::number(pagina);
    const QString base = info.dir().filePath(prefixo);
    // grey levels as a plain PGM: the reader turns colours into grey anyway, and encoding a PNG of a
    // page at this resolution costs more than rendering it
    QStringList args{QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray")};
    if (pagina > 0)
        args << QStringLiteral("-singlefile") << QStringLiteral("-f") << QString::number(pagina) << QStringLiteral("-l")
             << QString::number(pagina);
    rodarLeituraPdf(QStringLiteral("pdftoppm"), args << pdf << base);
    QStringList imagens;
    for (const QString& f : info.dir().entryList({prefixo + QStringLiteral("*.pgm")}, QDir::Files, QDir::Name))
        imagens << info.dir().filePath(f);
    if (imagens.isEmpty()) return QString();
    QStringList leitura{QStringLiteral("-q")};
    if (bruto) leitura.prepend(QStringLiteral("--raw"));
    const QString codigos = rodarLeituraPdf(QStringLiteral("zbarimg"), leitura + imagens);
    for (const QString& f : imagens) QFile::remove(f);
    return codigos;
}

namespace {

PdfLido Ler(const QByteArray& pdf, bool comCodigos)
{
    PdfLido r;
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("lido.pdf"));
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly)) return r;
    f.write(pdf);
    f.close();
    r.texto = rodarLeituraPdf(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    if (comCodigos) r.codigos = CodigosNoPdf(arquivo, 0, false);
    return r;
}

}  // namespace

PdfLido LerPdf(const QByteArray& pdf) { return Ler(pdf, true); }

QString TextoDoPdf(const QByteArray& pdf) { return Ler(pdf, false).texto; }

}  // namespace qvrtest
