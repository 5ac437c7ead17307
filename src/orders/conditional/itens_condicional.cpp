#include "orders/conditional/itens_condicional.h"

#include "sales/posting/sql_venda.h"

namespace orders::condicionais {

namespace {

namespace sqlv = UFuncoesVendas::sql;

}  // namespace

std::vector<LinhaItemCondicional> ItensCondicional::Itens(int grupo) const
{
    std::vector<LinhaItemCondicional> v;
    // The line's own columns after the three of this dialog.
    const auto r = sqlv::Q(db_,
                           QStringLiteral("SELECT COALESCE(qtd_devolvida, 0), COALESCE(qtd_vendida, 0), to_char(data_devolucao, "
                                          "'YYYY-MM-DD\"T\"HH24:MI:SS'), %1 FROM condicional2 WHERE numero = $1::integer AND "
                                          "($2::integer = 0 OR codigo_grupo = $2::integer) ORDER BY pk")
                               .arg(kColunasItemCondicional),
                           {QString::number(numero_), QString::number(grupo)});
    for (const auto& l : r.linhas)
        v.push_back({ItemCondicionalDaLinha(std::vector<pgdireto::Valor>(l.begin() + 3, l.end())), sqlv::Dec(l[0]),
                     sqlv::Dec(l[1]), QDateTime::fromString(sqlv::Txt(l[2]), Qt::ISODate)});
    return v;
}

std::vector<GrupoCondicional> ItensCondicional::Grupos() const
{
    return GruposDasLinhas(db_, QStringLiteral("condicional2"), numero_);
}

bool ItensCondicional::QtdVendida(int pk, std::optional<Decimal> q)
{
    return AlterarQtdVendida(db_, numero_, pk, q.value_or(Decimal()), sessao_);
}

}  // namespace orders::condicionais
