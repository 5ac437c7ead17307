#include "shell/principal/pesquisa/pesquisa.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace shell {

TPesquisaDados::TPesquisaDados(QSqlDatabase db, ConfigPesquisa c) : db_(db), c_(std::move(c))
{
    entradas_ = Entradas(c_.colunas);
}

QStringList TPesquisaDados::Entradas(const QString& selectColunas)
{
    QStringList r;
    QString resto = selectColunas.trimmed();
    static const QRegularExpression reAlias(QStringLiteral("\\s+AS\\s+\\w+\\s*$"), QRegularExpression::CaseInsensitiveOption);
    while (!resto.isEmpty()) {
        // Split at commas outside parentheses and quotes.
        int nivel = 0;
        bool aspas = false;
        int i = 0;
        for (; i < resto.size(); ++i) {
            const QChar ch = resto[i];
            if (ch == QLatin1Char('\'')) aspas = !aspas;
            else if (!aspas && ch == QLatin1Char('(')) ++nivel;
            else if (!aspas && ch == QLatin1Char(')')) --nivel;
            else if (!aspas && nivel == 0 && ch == QLatin1Char(',')) break;
        }
        QString e = resto.left(i).trimmed();
        resto = resto.mid(i + 1).trimmed();
        e.remove(reAlias);
        if (!e.isEmpty()) r << e.trimmed();
    }
    return r;
}

QString TPesquisaDados::ListaSelect() const
{
    const QString s = c_.colunas.trimmed();
    return s.isEmpty() ? QStringLiteral("*") : s;
}

QString TPesquisaDados::Filtro() const
{
    return c_.filtro.trimmed().isEmpty() ? QStringLiteral("1 = 1") : QStringLiteral("1 = 1 AND ") + c_.filtro;
}

int TPesquisaDados::IndiceColunaPesquisa() const
{
    for (int i = 0; i < entradas_.size(); ++i)
        if (entradas_[i].compare(c_.colunaPesquisa, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

TPesquisaDados::Consulta TPesquisaDados::Vazia() const
{
    return {QStringLiteral("SELECT %1 FROM %2 WHERE 1 = -1").arg(ListaSelect(), c_.tabela), {}, {}, true};
}

TPesquisaDados::Tipo TPesquisaDados::TipoEntrada(int indice)
{
    if (!tipos_) {
        std::vector<Tipo> t;
        QSqlQuery q(db_);
        QStringList exprs;
        for (const QString& e : entradas_) exprs << e;
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE 1 = -1")
                                .arg(exprs.isEmpty() ? QStringLiteral("*") : exprs.join(QStringLiteral(", ")), c_.tabela);
        funcoes::Executa(q, sql);
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) {
            switch (r.field(i).metaType().id()) {
            case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
                t.push_back(Inteiro);
                break;
            case QMetaType::Double: t.push_back(Numero); break;
            case QMetaType::QDate: case QMetaType::QDateTime: t.push_back(Data); break;
            case QMetaType::QString: case QMetaType::QChar: t.push_back(Texto); break;
            default: t.push_back(Outro); break;
            }
        }
        // QPSQL hands NUMERIC over as text or double depending on its precision policy.
        QSqlQuery tipos(db_);
        tipos_ = t;
        for (int i = 0; i < entradas_.size() && i < int(t.size()); ++i) {
            if (entradas_[i].contains(QLatin1String("CASE "), Qt::CaseInsensitive)) (*tipos_)[size_t(i)] = Texto;
        }
        if (funcoes::IdentificadorValido(c_.tabela)) {
            funcoes::Executa(tipos, QStringLiteral("SELECT lower(column_name), data_type FROM information_schema.columns "
                                                   "WHERE lower(table_name) = lower(:wT) AND table_schema = ANY (current_schemas(false))"),
                             {{QStringLiteral(":wT"), c_.tabela}});
            std::map<QString, QString> dt;
            while (tipos.next()) dt[tipos.value(0).toString()] = tipos.value(1).toString();
            for (int i = 0; i < entradas_.size() && i < int(tipos_->size()); ++i) {
                auto it = dt.find(entradas_[i].toLower());
                if (it != dt.end() && (it->second == QLatin1String("numeric") || it->second == QLatin1String("double precision") ||
                                       it->second == QLatin1String("real")))
                    (*tipos_)[size_t(i)] = Numero;
            }
        }
    }
    return indice >= 0 && indice < int(tipos_->size()) ? (*tipos_)[size_t(indice)] : Outro;
}

namespace {

void padraoTexto(const QString& texto, QString* nPesq, QString* nPesq2)
{
    *nPesq = texto.trimmed() == QLatin1String("%") ? texto + QLatin1Char('%') : QLatin1Char('%') + texto + QLatin1Char('%');
    *nPesq2 = texto;
}

}  // namespace

TPesquisaDados::Consulta TPesquisaDados::Simples(const QString& texto) const
{
    const int i = IndiceColunaPesquisa();
    const QString coluna = i >= 0 ? entradas_[i] : c_.colunaPesquisa;
    if (texto.trimmed().isEmpty() || !(i >= 0 || funcoes::IdentificadorValido(coluna))) return Vazia();
    QString p1, p2;
    padraoTexto(texto, &p1, &p2);
    Consulta c;
    c.sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND CAST(%4 AS TEXT) ILIKE :nPesq ORDER BY POSITION(upper(:nPesq2) "
                           "IN upper(CAST(%4 AS TEXT))), %4")
                .arg(ListaSelect(), c_.tabela, Filtro(), coluna);
    c.parametros = {{QStringLiteral(":nPesq"), p1}, {QStringLiteral(":nPesq2"), p2}};
    return c;
}

TPesquisaDados::Consulta TPesquisaDados::Avancada(int indice, const QString& texto)
{
    if (indice < 0 || indice >= entradas_.size()) return Vazia();
    const QString coluna = entradas_[indice];
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        Consulta c = Vazia();
        c.erro = QStringLiteral("Preencha o que deseja pesquisar!");
        return c;
    }
    const Tipo tipo = TipoEntrada(indice);
    const QString base = QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND ").arg(ListaSelect(), c_.tabela, Filtro());
    Consulta c;
    switch (tipo) {
    case Inteiro: {
        static const QRegularExpression re(QStringLiteral("^[0-9.]+$"));
        bool ok = re.match(t).hasMatch();
        const qlonglong v = QString(t).remove(QLatin1Char('.')).toLongLong(&ok);
        if (!ok) break;
        // compared as a big integer: a figure past the column's range (a barcode typed at a code)
        // is no row's, not a value the server refuses
        c.sql = base + coluna + QStringLiteral(" = CAST(:nValor AS BIGINT)");
        c.parametros = {{QStringLiteral(":nValor"), v}};
        return c;
    }
    case Numero: {
        bool ok = false;
        const QString normal = QString(t).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        static const QRegularExpression re(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
        ok = re.match(normal).hasMatch();
        if (!ok) break;
        c.sql = base + coluna + QStringLiteral(" = CAST(:nValor AS NUMERIC)");
        c.parametros = {{QStringLiteral(":nValor"), normal}};
        return c;
    }
    case Data: {
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid()) break;
        c.sql = base + QStringLiteral("CAST(%1 AS DATE) = :nValor").arg(coluna);
        c.parametros = {{QStringLiteral(":nValor"), d}};
        return c;
    }
    case Texto: case Outro: {
        QString p1, p2;
        padraoTexto(texto, &p1, &p2);
        c.sql = base + QStringLiteral("CAST(%1 AS TEXT) ILIKE :nValor ORDER BY POSITION(upper(:nValor2) IN "
                                      "upper(CAST(%1 AS TEXT))), %1")
                           .arg(coluna);
        c.parametros = {{QStringLiteral(":nValor"), p1}, {QStringLiteral(":nValor2"), p2}};
        return c;
    }
    }
    c = Vazia();
    c.erro = QStringLiteral("O valor informado na pesquisa não é válido, verifique!");
    return c;
}

}  // namespace shell
