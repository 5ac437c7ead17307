/*
 * Turns the reference CSV files into municipality and CFOP records ready to be stored.
 * LerMunicipios and LerCfop both go through LerCsv, which cuts the text into lines, has camposCsv
 * split each one, drops the header and checks the width; the two text rules then shape names and
 * descriptions. Nothing is kept between calls, and the first bad line or row ends the read with
 * ErroDefinicao, so a caller gets the whole list or none of it.
 */
#include "schema/passo_referencia.h"

#include "schema/definicoes.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace esquema {

namespace {

// Walks the line once, cutting at commas outside quotes, and sets `completa` to false when a quote
// is still open at the end. The line `1,"A, ""B"""` gives the two fields `1` and `A, "B"`.
QStringList camposCsv(const QString& linha, bool* completa)
{
    QStringList out;
    QString atual;
    bool aspas = false;
    for (int i = 0; i < linha.size(); ++i) {
        const QChar c = linha[i];
        if (aspas) {
            // A doubled quote inside quotes stands for one quote character. It has to be tested
            // before the closing quote, or the first of the two would end the field.
            if (c == QLatin1Char('"') && i + 1 < linha.size() && linha[i + 1] == QLatin1Char('"')) {
                atual += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                aspas = false;
            } else {
                atual += c;
            }
        } else if (c == QLatin1Char('"')) {
            aspas = true;
        } else if (c == QLatin1Char(',')) {
            out << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    // No comma follows the last field, so it is added here; `a,` therefore gives two fields, the
    // second empty.
    out << atual;
    *completa = !aspas;
    return out;
}

}  // namespace

QList<QStringList> LerCsv(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroDefinicao(arquivo, 0, QStringLiteral("não foi possível ler o arquivo: %1").arg(f.errorString()));
    QString texto = QString::fromUtf8(f.readAll());
    if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
    // Lines are cut before quotes are looked at, so a quoted field cannot hold a line break: its
    // first line fails as an unclosed quote.
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    QList<QStringList> out;
    int colunas = -1;
    for (int i = 0; i < linhas.size(); ++i) {
        QString l = linhas[i];
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
        if (l.trimmed().isEmpty()) continue;
        bool completa = false;
        const QStringList campos = camposCsv(l, &completa);
        if (!completa) throw ErroDefinicao(arquivo, i + 1, QStringLiteral("aspas sem fim"));
        if (colunas < 0) {
            colunas = campos.size();  // the header
            continue;
        }
        if (campos.size() != colunas)
            throw ErroDefinicao(arquivo, i + 1, QStringLiteral("esperados %1 campos, há %2").arg(colunas).arg(campos.size()));
        out << campos;
    }
    return out;
}

QString RegraNome(const QString& nome)
{
    // Only parentheses that end the name count: "Abc (Def)" becomes "DEF", while "Abc (Def) Ghi"
    // is kept whole.
    static const QRegularExpression reParenteses(QStringLiteral("\\(([^()]+)\\)\\s*$"));
    QString n = nome.trimmed();
    const QRegularExpressionMatch m = reParenteses.match(n);
    if (m.hasMatch()) n = m.captured(1).trimmed();
    QString out;
    // Decomposing splits "ã" into "a" and a combining tilde, and the tilde is then skipped, so
    // "São" comes out as "SAO".
    for (const QChar c : n.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing) continue;
        if (c == QLatin1Char('\'') || c == QChar(0x2019)) out += QLatin1Char(' ');
        else out += c.toUpper();
    }
    return out.trimmed();
}

QString RegraDescricaoCfop(const QString& descricao)
{
    QString d = descricao.trimmed().toUpper();
    d.replace(QLatin1Char('\''), QLatin1Char(' '));
    d.replace(QChar(0x2019), QLatin1Char(' '));
    // Measured after toUpper, which can lengthen a text ("ß" becomes "SS"). 252 characters and
    // three dots make 255; blanks left at the cut go first, so the result may be shorter.
    if (d.size() > 255) {
        d.truncate(252);
        while (d.endsWith(QLatin1Char(' '))) d.chop(1);
        d += QStringLiteral("...");
    }
    return d;
}

QList<Municipio> LerMunicipios(const QString& pastaReferencia)
{
    const QDir dir(pastaReferencia);
    QHash<int, QPair<QString, QString>> estados;  // code -> abbreviation, name
    const QString arqEstados = dir.filePath(QStringLiteral("ibge/estados.csv"));
    for (const QStringList& e : LerCsv(arqEstados)) {
        bool ok = false;
        const int codigo = e.value(0).toInt(&ok);
        if (!ok || e.size() < 3) throw ErroDefinicao(arqEstados, 0, QStringLiteral("estado inválido: %1").arg(e.join(QLatin1Char(','))));
        // The blank is added after the rule has run, because its final trim would remove it.
        estados.insert(codigo, {e[1].trimmed(), RegraNome(e[2]) + QLatin1Char(' ')});
    }
    QList<Municipio> out;
    for (const char* nomeArquivo : {"ibge/municipios.csv", "ibge/distritos.csv"}) {
        const QString arquivo = dir.filePath(QString::fromLatin1(nomeArquivo));
        for (const QStringList& r : LerCsv(arquivo)) {
            Municipio m;
            bool ok = false;
            m.codigo = r.value(0).trimmed();
            m.nome = RegraNome(r.value(1));
            m.codigoEstado = r.value(2).toInt(&ok);
            // The municipality's code must begin with its state's: state 35 accepts 3550308 and
            // refuses 3304557. LerCsv's rows carry no line number, so the error gives 0 and quotes
            // the row.
            if (!ok || !estados.contains(m.codigoEstado) || !m.codigo.startsWith(r.value(2).trimmed()))
                throw ErroDefinicao(arquivo, 0, QStringLiteral("município inválido: %1").arg(r.join(QLatin1Char(','))));
            m.siglaEstado = estados.value(m.codigoEstado).first;
            m.nomeUf = estados.value(m.codigoEstado).second;
            out << m;
        }
    }
    return out;
}

QList<OperacaoCfop> LerCfop(const QString& pastaReferencia)
{
    const QString arquivo = QDir(pastaReferencia).filePath(QStringLiteral("cfop/cfop.csv"));
    QList<OperacaoCfop> out;
    for (const QStringList& r : LerCsv(arquivo)) {
        OperacaoCfop o;
        bool ok = false;
        o.codigo = r.value(0).trimmed().toInt(&ok);
        if (!ok) throw ErroDefinicao(arquivo, 0, QStringLiteral("código inválido: %1").arg(r.value(0)));
        o.descricao = RegraDescricaoCfop(r.value(1));
        out << o;
    }
    return out;
}

}  // namespace esquema
