#include "invoicing/config/cadastros/cst.h"

#include "platform/exception.h"

#include <QFile>
#include <QHash>
#include <QTextStream>

namespace fiscalconfig {

namespace {

QString siglaCstLista(ImpostoCst i)
{
    switch (i) {
    case ImpostoCst::Icms: return QStringLiteral("ICMS");
    case ImpostoCst::Ipi: return QStringLiteral("IPI");
    case ImpostoCst::Pis: return QStringLiteral("PIS");
    case ImpostoCst::Cofins: return QStringLiteral("COFINS");
    case ImpostoCst::Issqn: return QStringLiteral("ISSQN");
    }
    return {};
}

QHash<QString, QList<ItemCst>> lerCstLista()
{
    QFile f(QStringLiteral(":/fiscal/cst.tsv"));
    if (!f.open(QIODevice::ReadOnly)) throw Exception(QStringLiteral("Lista de CST não encontrada: cst.tsv"));
    QHash<QString, QList<ItemCst>> r;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString linha = in.readLine();
        if (linha.trimmed().isEmpty() || linha.startsWith(QLatin1Char('#'))) continue;
        const QStringList c = linha.split(QLatin1Char('\t'));
        if (c.size() != 3) throw Exception(QStringLiteral("Linha inválida na lista de CST: ") + linha);
        r[c.at(0)].append({c.at(1).trimmed(), c.at(2)});
    }
    return r;
}

}  // namespace

const QList<ItemCst>& ListaCst(ImpostoCst imposto)
{
    static const QHash<QString, QList<ItemCst>> listas = lerCstLista();
    static const QList<ItemCst> vazia;
    const auto it = listas.constFind(siglaCstLista(imposto));
    return it == listas.constEnd() ? vazia : *it;
}

QString CodigoCst(ImpostoCst imposto, const QString& texto)
{
    if (texto.trimmed().isEmpty()) return {};
    const QString corte = texto.left(imposto == ImpostoCst::Issqn ? 1 : 3);
    for (const ItemCst& item : ListaCst(imposto))
        if (item.texto == texto && corte.trimmed() != item.codigo) return item.codigo;
    return corte;
}

}  // namespace fiscalconfig
