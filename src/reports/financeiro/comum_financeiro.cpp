/*
 * Shared pieces of the finance reports: a money mask, a conversion to Currency, the state and city
 * filters, and two helpers that fill a spreadsheet.
 */
#include "declaracoes_financeiro.h"

#include "reports/planilha.h"

#include "platform/decimal.h"

namespace relatorios_financeiro {

const QString kDinheiroFinanceiro = QStringLiteral("#,##0.00");

// A null value counts as zero, so sums and balances can take a missing figure without a check of
// their own.
Currency MoedaFinanceiro(const QVariant& valor) { return valor.isNull() ? Currency() : valor.value<Decimal>().toCurrency(); }

std::vector<relatorios::FiltroDecl> FiltrosLugarFinanceiro()
{
    std::vector<relatorios::FiltroDecl> f{
        relatorios::filtroLista(QStringLiteral("estado"), QStringLiteral("UF"), QStringLiteral("SELECT DISTINCT sigla_estado FROM cidades ORDER BY sigla_estado"),
                                QStringLiteral(" AND c.nome_estado = :pUf "), QStringLiteral(":pUf")),
        relatorios::filtroLista(QStringLiteral("cidade"), QStringLiteral("Cidade"),
                                QStringLiteral("SELECT DISTINCT nome_cidade FROM cidades WHERE sigla_estado = :pUf ORDER BY nome_cidade"),
                                QStringLiteral(" AND c.nome_cidade = :pCidade "), QStringLiteral(":pCidade"))};
    // The city list query binds :pUf, the state filter's parameter, so it needs a state first.
    // back() relies on the city being the last filter.
    f.back().habilitadoPor = QStringLiteral("estado");
    return f;
}

// Spreadsheet day serial, counted from 30 December 1899: 1 January 1900 gives "2". An invalid date
// gives "0", because daysTo returns 0 for it.
QString DiaPlanilhaFinanceiro(const QDate& d) { return QString::number(QDate(1899, 12, 30).daysTo(d)); }

// Fills rows 0 to 3 of column 2 and hands back the format for further cells.
relatorios::FormatoCelula TituloPlanilhaFinanceiro(relatorios::Planilha& p, const QString& titulo)
{
    relatorios::FormatoCelula f;
    f.negrito = f.borda = f.centralizado = true;
    const auto emitente = [](const char* c) { return relatorios::parametrosNFE()->campo(QString::fromLatin1(c)).toString().trimmed(); };
    p.texto(0, 2, titulo, f);
    p.texto(1, 2, emitente("emitente_nomefantasia"), f);
    p.texto(2, 2, QStringLiteral("Telefone: ") + emitente("emitente_telefone"), f);
    p.texto(3, 2, QStringLiteral("Cidade/Estado: ") + emitente("emitente_cidade") + u'/' + emitente("emitente_uf"), f);
    return f;
}

}  // namespace relatorios_financeiro
