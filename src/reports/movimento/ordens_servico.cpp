/*
 * Reads service orders, with their product and service lines, and describes the grid columns that
 * present them. Each reader assembles its SQL in a MontadorConsulta, binds the values and returns
 * the rows as a shared view. The column functions refer to those rows by field name, so a name has
 * to match a column the corresponding query returns. An order's numero is the key that leads from
 * the list to its lines.
 */
#include "ordens_servico.h"

#include "reports/consulta.h"

namespace relatorios_movimento {

namespace {

const QString kDinheiroOrdens = QStringLiteral("#,##0.00");
const QString kSomaOrdens = QStringLiteral("R$ #,##0.00;-R$ #,##0.00");

// A plain column with no aggregate. Legends are decoded as UTF-8 because they hold accents; field
// names are plain ASCII.
relatorios::ColunaGrade colunaOrdens(const char* legenda, const char* campo, const QString& mascara = {})
{
    return relatorios::ColunaGrade{QString::fromUtf8(legenda), QString::fromLatin1(campo), mascara, std::nullopt, {}, 25};
}

// Like colunaOrdens, but with a sum, whose mask adds the currency sign that the cells leave out.
relatorios::ColunaGrade somaOrdens(const char* legenda, const char* campo)
{
    return relatorios::ColunaGrade{QString::fromUtf8(legenda), QString::fromLatin1(campo), kDinheiroOrdens, report::Agregado::Soma,
                                   kSomaOrdens, 25};
}

// Table and sort column are spliced into the text because SQL cannot bind identifiers, so pass
// only fixed names, as both callers do. The order number is bound.
std::shared_ptr<report::VisaoDados> lerDetalheOrdens(QSqlDatabase db, const QString& tabela, const QString& ordem, int numero)
{
    relatorios::MontadorConsulta m;
    m.add(QStringLiteral("SELECT * FROM %1 WHERE numero = :pNUMERO ORDER BY %2").arg(tabela, ordem));
    m.bind(QStringLiteral(":pNUMERO"), numero);
    return m.ler(db);
}

}  // namespace

std::shared_ptr<report::VisaoDados> lerOrdensServico(QSqlDatabase db, const FiltroOrdensServico& f)
{
    relatorios::MontadorConsulta m;
    // The left join keeps orders whose situation code is null or unmatched. WHERE TRUE lets each
    // optional condition start with AND.
    m.add(QStringLiteral("SELECT o.*, s.situacao FROM os1 o LEFT JOIN situacao s ON s.codigo = o.codigo_situacao WHERE TRUE"));
    // The period applies only when both dates are present; with just one of them, orders of any
    // date are listed.
    if (f.de && f.ate) {
        m.add(QStringLiteral("AND o.emissao BETWEEN :pDe AND :pAte"));
        m.bind(QStringLiteral(":pDe"), *f.de).bind(QStringLiteral(":pAte"), *f.ate);
    }
    // Zero or a negative code means all customers.
    if (f.codigoCliente > 0) m.filtro(QStringLiteral("AND o.codigo_cliente = :pCod"), QStringLiteral(":pCod"), f.codigoCliente);
    m.add(QStringLiteral("ORDER BY o.numero DESC"));
    return m.ler(db);
}

std::shared_ptr<report::VisaoDados> lerProdutosOrdemServico(QSqlDatabase db, int numero)
{
    return lerDetalheOrdens(db, QStringLiteral("os2"), QStringLiteral("pk"), numero);
}

std::shared_ptr<report::VisaoDados> lerServicosOrdemServico(QSqlDatabase db, int numero)
{
    return lerDetalheOrdens(db, QStringLiteral("os3"), QStringLiteral("pk"), numero);
}

// Two columns are headed Código, the first for the customer and the second for the seller; only
// the field tells them apart. situacao comes from the joined table, the rest from os1. The totals
// here are not summed.
std::vector<relatorios::ColunaGrade> colunasOrdensServico()
{
    return {colunaOrdens("N° OS", "numero"), colunaOrdens("Código", "codigo_cliente"), colunaOrdens("Cliente", "nome_cliente"),
            colunaOrdens("Emissão", "emissao"), colunaOrdens("Hora Emissão", "hora_emissao"),
            colunaOrdens("Data Agendamento", "data_agendada"), colunaOrdens("Hora Agendamento", "hora_agendada"),
            colunaOrdens("Data Entrega", "data_entrega"), colunaOrdens("Hora Entrega", "hora_entrega"),
            colunaOrdens("Tipo Atendimento", "tipo_atendimento"), colunaOrdens("Cobrar?", "cobrar_pelo_servico"),
            colunaOrdens("Motivo", "motivo_nao_cobrar"), colunaOrdens("Defeito", "descricao_defeito"),
            colunaOrdens("Equipamentos Clientes", "euipamentos_cliente"), colunaOrdens("Código", "codigo_vendedor"),
            colunaOrdens("Vendedor", "nome_vendedor"), colunaOrdens("Total a vista", "total_vista", kDinheiroOrdens),
            colunaOrdens("Total a prazo", "total_prazo", kDinheiroOrdens), colunaOrdens("Usuário", "nome_usuario"),
            colunaOrdens("Situação", "situacao"), colunaOrdens("Avaliação Tecnica", "avaliacao_tecnica"),
            colunaOrdens("Resposta Cliente", "resposta_cliente")};
}

// Only the line totals are summed; cost and prices are per unit.
std::vector<relatorios::ColunaGrade> colunasProdutosOrdemServico()
{
    return {colunaOrdens("Código", "codigo_produto"), colunaOrdens("Produto", "nome_produto"), colunaOrdens("UN", "un"),
            colunaOrdens("Custo", "custo_un", kDinheiroOrdens), colunaOrdens("Valor á vista", "valor_un_vista", kDinheiroOrdens),
            colunaOrdens("Valor á prazo", "valor_un_prazo", kDinheiroOrdens), colunaOrdens("QTD", "qtd", QStringLiteral(" #,##0.00;- #,##0.00")),
            somaOrdens("Total á vista", "valor_total_vista"), somaOrdens("Total á prazo", "valor_total_prazo")};
}

std::vector<relatorios::ColunaGrade> colunasServicosOrdemServico()
{
    return {colunaOrdens("Código", "codigo_servico"), colunaOrdens("Serviço", "nome_servico"), somaOrdens("Valor", "valor_servico")};
}

}  // namespace relatorios_movimento
