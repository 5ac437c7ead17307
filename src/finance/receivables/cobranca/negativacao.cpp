/*
 * Builds a debtor's registration form in two stages: one query gathers the customer's data and
 * overdue receivables into a row set, and a layout function turns that row set into an A4 report.
 * The customer's columns are repeated on each row, so the same data serves the debtor block at the
 * top and the document lines below. The total is added up from those rows rather than queried
 * again, so it agrees with the documents listed. The name lookup stands apart and needs none of
 * the rows.
 */
#include "finance/receivables/cobranca/negativacao.h"

#include "platform/report/mascara.h"
#include "platform/report/modelo.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace ContasReceber {

// The inner join means a customer without overdue open receivables yields no rows at all, and so
// no personal data either: an empty result does not say whether the customer exists.
std::shared_ptr<report::VisaoDados> LinhasNegativacao(QSqlDatabase db, int cliente, const QDate& hoje)
{
    QSqlQuery q(db);
    report::PrepararConsultaExata(q);
    // The comparison with :pHoje is strict: with hoje on the 10th, a receivable due on the 9th is
    // listed and one due on the 10th is not. A null due date fails the comparison and is left out.
    // COALESCE turns a null amount into 0, so the row still appears but adds nothing to the total,
    // and lancamento settles the order of receivables with equal due and issue dates.
    funcoes::Executa(q,
                     QStringLiteral("SELECT c.nome, c.endereco, c.bairro, c.numero, c.complemento, c.cep, c.nome_cidade, c.nome_estado, c.cpf, c.rg, "
                                    "CASE c.sexo WHEN 'M' THEN 'MASC' WHEN 'F' THEN 'FEM' ELSE ' ' END AS sexo, c.estado_civil, c.nascimento, "
                                    "c.filiacao1, c.filiacao2, c.nome_conjuge, c.nascimento_conjuge, r.documento, r.vencimento, "
                                    "COALESCE(r.valor, 0) AS valor, r.emissao FROM receber r JOIN clientes c ON c.codigo = r.codigo_cliente "
                                    "WHERE r.codigo_cliente = :pCod AND r.recebido = 'N' AND r.vencimento < :pHoje "
                                    "ORDER BY r.vencimento, r.emissao, r.lancamento"),
                     {{QStringLiteral(":pCod"), cliente}, {QStringLiteral(":pHoje"), hoje}});
    return report::VisaoDados::daConsulta(q);
}

// Adds the "valor" column row by row, converting each Decimal to Currency before the addition. The
// column name must match the alias in the query of LinhasNegativacao. With no rows the loop does
// not run and the initial Currency is returned.
Currency TotalNegativacao(const report::VisaoDados& linhas)
{
    Currency total;
    for (int i = 0; i < linhas.quantidade(); ++i) total += linhas.valor(i, QStringLiteral("valor")).value<Decimal>().toCurrency();
    return total;
}

// Takes over the caller's pointer, which must not be null because it is dereferenced for the total
// before it is handed to the report.
std::unique_ptr<report::Relatorio> RelatorioNegativacao(std::shared_ptr<report::VisaoDados> linhas, const QString& associado)
{
    using namespace report;
    using report::mm;
    auto r = std::make_unique<Relatorio>();
    r->titulo = QStringLiteral("Negativação No SPC");
    r->papel = Papel::a4();
    // pCod carries the associate's text, printed after "ASSOCIADO: ", and not the code of the
    // customer.
    r->declararParametro(QStringLiteral("pCod"), associado);
    // The total has to be worked out before the next statement: once linhas is moved into the
    // report, the local pointer is empty and can no longer be read. pObs holds the finished text,
    // so the summary band prints it without further formatting.
    r->declararParametro(QStringLiteral("pObs"), formatarNumero(TotalNegativacao(*linhas), QStringLiteral("#,##0.00")));
    r->setDados(std::move(linhas));
    const Fonte normal = Fonte::arial(9), negrito = Fonte::arial(9, true), titulo = Fonte::arial(12, true);
    Banda& cab = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("devedor"), mm(88));
    cab.texto(QStringLiteral("bureau"), QRectF(0, 0, mm(120), mm(6)), QStringLiteral("SPC - SERVIÇO DE PROTEÇÃO AO CRÉDITO"), titulo);
    cab.campo(QStringLiteral("associado"), QRectF(0, mm(7), mm(130), mm(5)), QStringLiteral("'ASSOCIADO: ' + Param.pCod"), negrito);
    cab.texto(QStringLiteral("apontamento"), QRectF(mm(135), mm(0), mm(65), mm(5)), QStringLiteral("Apontamento ___/___/____"), normal);
    cab.texto(QStringLiteral("visto"), QRectF(mm(135), mm(7), mm(65), mm(5)), QStringLiteral("Visto Recepcao SPC"), normal);
    cab.linha(QStringLiteral("regua1"), QPointF(0, mm(13)), QPointF(mm(200), mm(13)));
    // the debtor: caption, expression, position
    const std::vector<std::tuple<const char*, const char*, double, double, double>> dados{
        {"NOME:", "nome", 0, 15, 190},
        {"END.COBRANCA:", "endereco + ', ' + numero", 0, 21, 120},
        {"Complemento:", "complemento", 125, 21, 75},
        {"BAIRRO:", "bairro", 0, 27, 80},
        {"CEP:", "cep", 85, 27, 60},
        {"MUNICIPIO:", "nome_cidade", 0, 33, 100},
        {"UF:", "nome_estado", 105, 33, 40},
        {"RG OU CGC:", "rg", 0, 39, 80},
        {"CPF:", "cpf", 85, 39, 60},
        {"SEXO:", "sexo", 0, 45, 40},
        {"EST.CIVIL:", "estado_civil", 45, 45, 60},
        {"DATA NASC.:", "nascimento", 110, 45, 60},
        {"PAI:", "filiacao1", 0, 51, 190},
        {"MAE:", "filiacao2", 0, 57, 190},
        {"CONJUGE:", "nome_conjuge", 0, 63, 120},
        {"DATA NASC.:", "nascimento_conjuge", 125, 63, 60}};
    int i = 0;
    // Each entry is split into a 30 mm caption and a value in the width that remains, so largura
    // must exceed 30. For "CEP:" (x 85, width 60) the caption takes 85 to 115 mm and the value 115
    // to 145.
    for (const auto& [legenda, expressao, x, y, largura] : dados) {
        // The running number keeps the element names distinct, as the caption "DATA NASC.:" occurs
        // twice; the names run from leg0 and val0 to leg15 and val15.
        const QString n = QString::number(i++);
        cab.texto(QStringLiteral("leg") + n, QRectF(mm(x), mm(y), mm(30), mm(5)), QString::fromLatin1(legenda), negrito);
        cab.campo(QStringLiteral("val") + n, QRectF(mm(x + 30), mm(y), mm(largura - 30), mm(5)), QString::fromLatin1(expressao), normal);
    }
    cab.texto(QStringLiteral("obs"), QRectF(0, mm(70), mm(200), mm(5)), QStringLiteral("OBS:                                   N.D.=NAO DECLARADO"), normal);
    cab.texto(QStringLiteral("tipos"), QRectF(0, mm(76), mm(200), mm(5)),
              QStringLiteral("3-N.PROMISSORIA    7-NOTA FISCAL | BANCO:       AGENCIA:       MOTIVO:"), normal);
    cab.linha(QStringLiteral("regua2"), QPointF(0, mm(83)), QPointF(mm(200), mm(83)));
    Banda& det = r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("documentos"), mm(6));
    const std::vector<std::tuple<const char*, const char*, double, const char*>> colunas{
        {"DATA:", "emissao", 0, ""}, {"DOCUMENTO N.:", "documento", 50, ""}, {"DATA VENC.:", "vencimento", 105, ""}, {"VALOR:", "valor", 155, "#,##0.00"}};
    // The caption is repeated beside the value on each document line, so no column header band is
    // needed. A column at x has its caption in the first 28 mm and its value in the next 22: for
    // "documento" at 50, the value starts at 78 mm. The field name doubles as the expression and
    // must be a column of the query.
    for (const auto& [legenda, campo, x, mascara] : colunas) {
        det.texto(QStringLiteral("leg_") + QString::fromLatin1(campo), QRectF(mm(x), 0, mm(28), mm(5)), QString::fromLatin1(legenda), negrito);
        det.campo(QStringLiteral("col_") + QString::fromLatin1(campo), QRectF(mm(x + 28), 0, mm(22), mm(5)), QString::fromLatin1(campo), normal,
                  Alinhamento::Esquerda, QString::fromLatin1(mascara));
    }
    Banda& total = r->adicionarBanda(PapelBanda::Resumo, QStringLiteral("total"), mm(8));
    total.texto(QStringLiteral("total_legenda"), QRectF(mm(130), mm(2), mm(25), mm(5)), QStringLiteral("VALOR:"), negrito);
    total.campo(QStringLiteral("total_valor"), QRectF(mm(155), mm(2), mm(45), mm(5)), QStringLiteral("Param.pObs"), negrito, Alinhamento::Direita);
    return r;
}

std::optional<QString> NomeClienteNegativacao(QSqlDatabase db, qlonglong codigo)
{
    const QVariant nome = funcoes::ValorSQL(QStringLiteral("SELECT nome FROM clientes WHERE codigo = :nCod"),
                                            {{QStringLiteral(":nCod"), codigo}}, db);
    // An invalid result is the sign that no row was found; a valid but empty name is still
    // returned as a name, so callers can tell the two apart.
    if (!nome.isValid()) return std::nullopt;
    return nome.toString();
}

}  // namespace ContasReceber
