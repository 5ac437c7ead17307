/*
 * Checks a typed search key against the column's kind, builds the matching SELECT and supplies
 * mask and CNPJ shapes. ValidaChave has to pass before MontaPesquisa, which converts the key
 * without checking it again. All of it is pure text work with no database access.
 */
#include "registries/consulta.h"

#include "shell/funcoes_texto.h"

#include <QDate>

namespace registries {

// A timestamp column gets no date mask, and a column matching neither rule gets an empty one.
QString MascaraGenerica(const ColunaInfo& coluna)
{
    // The later rule wins, as the form has always applied them.
    QString mascara;
    if (coluna.dataSemHora) mascara = kMascaraData;
    if (coluna.nome.contains(QLatin1String("cep"))) mascara = kMascaraCEP;
    return mascara;
}

bool ValidaChave(TipoCampo tipo, const QString& chave)
{
    const QString k = chave.trimmed();
    if (k.isEmpty()) return true;
    switch (tipo) {
    case TipoCampo::Inteiro:
        // isDigit accepts digits of other scripts, so the second test limits the key to 0 through
        // 9. A sign is refused too.
        for (QChar c : k)
            if (!c.isDigit() || c.unicode() > '9') return false;
        return true;
    case TipoCampo::Numero: {
        int pontos = 0, digitos = 0;
        for (QChar c : k) {
            if (c == QLatin1Char('.')) ++pontos;
            else if (c.unicode() >= '0' && c.unicode() <= '9') ++digitos;
            else return false;
        }
        // "12.5", ".5" and "12." pass; "1.2.3" and a lone "." do not.
        return pontos <= 1 && digitos > 0;
    }
    case TipoCampo::Data:
        return funcoes::ValidarData(k);
    case TipoCampo::Texto:
    case TipoCampo::Desconhecido:
        break;
    }
    return true;
}

QString EscapaLike(const QString& texto)
{
    QString r;
    r.reserve(texto.size() + 4);
    for (QChar c : texto) {
        // The backslash is escaped along with the wildcards because it is the ESCAPE character:
        // "50%_a" becomes "50\%\_a".
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) r += QLatin1Char('\\');
        r += c;
    }
    return r;
}

// The table and key column names enter the SQL as given and must come from the registry's
// declaration; only the key is bound.
ConsultaPesquisa MontaPesquisa(const QString& tabela, const QString& colunaChave, const ColunaInfo& coluna,
                               const QString& chave)
{
    const QString base = QStringLiteral("SELECT * FROM %1 WHERE ").arg(tabela);
    const QString col = QLatin1Char('"') + coluna.nome + QLatin1Char('"');
    const QString p = QStringLiteral(":nvalor");
    switch (coluna.tipo) {
    case TipoCampo::Texto:
        // The key is not trimmed here, so a leading blank is part of the prefix searched.
        return {base + col + QStringLiteral(" LIKE :nvalor ESCAPE '\\' "), {{p, EscapaLike(chave) + QLatin1Char('%')}}};
    case TipoCampo::Inteiro:
    case TipoCampo::Numero:
        // Compared as exact decimals: "12.5" on an integer column finds nothing, a key longer than
        // the column's range too, and a packed decimal is found by its value.
        return {base + col + QStringLiteral(" = CAST(:nvalor AS NUMERIC) "), {{p, chave.trimmed()}}};
    case TipoCampo::Data:
        return {base + col + QStringLiteral(" = :nvalor "),
                {{p, QDate::fromString(chave.trimmed(), QStringLiteral("dd/MM/yyyy"))}}};
    case TipoCampo::Desconhecido:
        break;
    }
    return {base + colunaChave + QStringLiteral(" IS  Null"), {}};
}

// Separators go in before the 3rd, 6th, 9th and 13th digits, so a partial key never ends in one:
// "123456" gives "12.345.6".
QString FormataCNPJ(const QString& chave)
{
    const QString d = funcoes::RetornaSomenteNumeros(chave);
    QString r;
    for (int i = 0; i < d.size(); ++i) {
        if (i == 2 || i == 5) r += QLatin1Char('.');
        else if (i == 8) r += QLatin1Char('/');
        else if (i == 12) r += QLatin1Char('-');
        r += d[i];
    }
    return r;
}

}  // namespace registries
