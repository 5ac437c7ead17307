/*
 * Builds the printed page of a conditional as a report object, in one of two layouts: a plain page
 * with cash and instalment prices, or a list by product group with subtotals. Each builder reads
 * its data first, gives up with a null pointer when the document is not found, then sets the
 * parameters and adds the bands that refer to them by name. In both, one vector of columns drives
 * the heads and the values, which keeps them aligned. Positions are in millimetres over a width of
 * 200.
 */
#include "orders/conditional/pagina_condicional.h"

#include "cash/contexto_caixa.h"
#include "orders/comum/pagina.h"
#include "platform/report/mascara.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace orders::condicionais {

namespace {

using namespace report;
using namespace pagina;

// Format of the money sums in the group and grand totals; the quantity sums beside them use
// kValor.
const QString kSomaGrupo = QStringLiteral("R$ ,0.00;-R$ ,0.00");

// One column of a printed table, shared by legendas and valores. x and largura are millimetres;
// campo is the data field and also part of the component names, so it should occur once per table.
// numero right-aligns the column and gives its values a number mask.
struct ColunaPagina {
    const char* legenda;
    const char* campo;
    double x, largura;
    bool numero;
};

void legendas(Banda& b, double y, const std::vector<ColunaPagina>& colunas, const Fonte& f)
{
    // The grey box spans the full 200 mm whatever the columns are. Captions sit half a millimetre
    // inside their column on both sides: a column at 20 with width 68 has its text from 20.5 to
    // 87.5.
    b.retangulo(b.nome + QStringLiteral("Caixa"), QRectF(0, mm(y), mm(200), mm(5)), 1, QColor(230, 230, 230));
    for (const ColunaPagina& c : colunas)
        b.texto(b.nome + U(c.campo), QRectF(mm(c.x + 0.5), mm(y + 0.5), mm(c.largura - 1), mm(4)), U(c.legenda), f,
                c.numero ? Alinhamento::Direita : Alinhamento::Esquerda);
}

void valores(Banda& b, const std::vector<ColunaPagina>& colunas, const Fonte& f, const QString& mascaraQtd)
{
    // Uses the same inset and alignment as legendas, so values fall under their heads. Text
    // columns get no mask, "qtd" gets mascaraQtd and the other numbers kValor; both callers pass
    // kValor for the quantity as well.
    for (const ColunaPagina& c : colunas) {
        const QString campo = U(c.campo);
        b.campo(QStringLiteral("Dt") + campo, QRectF(mm(c.x + 0.5), mm(0.25), mm(c.largura - 1), mm(4)), campo, f,
                c.numero ? Alinhamento::Direita : Alinhamento::Esquerda,
                !c.numero ? QString() : campo == QLatin1String("qtd") ? mascaraQtd : kValor);
    }
}

std::unique_ptr<Relatorio> paginaSimples(QSqlDatabase db, int numero, const OpcoesPaginaCondicional& o)
{
    const Documento doc = LerDocumento(db, QStringLiteral("condicional"), numero);
    // No lines set means no page; callers must test the returned pointer.
    if (!doc.itens) return nullptr;
    const auto& cabecalho = doc.cabecalho;
    const auto& itens = doc.itens;
    const VisaoDados& h = *cabecalho;
    const auto texto = [&](const char* c) { return h.valor(0, U(c)).toString().trimmed(); };
    // The address and telephone come from the customer's current record, while the name and code
    // printed come from the conditional's own header. A code that is not a number converts to 0.
    QSqlQuery cli(db);
    funcoes::Executa(cli,
                     QStringLiteral("SELECT endereco, bairro,  numero,  nome_cidade,  nome_estado, telefone, telefone_empresa "
                                    "FROM clientes WHERE codigo = :pCod"),
                     {{QStringLiteral(":pCod"), h.valor(0, QStringLiteral("codigo_cliente")).toLongLong()}});
    const bool temCliente = cli.next();
    // Indexes follow the SELECT: 0 street, 1 district, 2 number, 3 city, 4 state, 5 telephone.
    // Without a customer each one is empty, so the page is still built and the address line shows
    // only its fixed labels and dashes.
    const auto c = [&](int i) { return temCliente ? cli.value(i).toString() : QString(); };

    auto r = std::make_unique<Relatorio>();
    r->titulo = QStringLiteral("Condicional ") + QString::number(numero);
    r->papel = Papel::a4();
    r->setDados(cabecalho);
    // The moment is fixed once, from the options or the system, and copied into the clock
    // function, so the report's clock and the printed date and time agree however long the report
    // lives.
    const QDateTime agora = o.agora.isValid() ? o.agora : QDateTime::currentDateTime();
    r->relogio = [agora] { return agora; };
    // In spite of its name this holds the conditional's number, printed by the "Numero" field; the
    // notes go into pObs1 to pObs4 further down.
    r->setParametro(QStringLiteral("pObs"), QString::number(numero));
    r->setParametro(QStringLiteral("pEndereco"), c(0) + U("  nº: ") + c(2) + QStringLiteral(" Bairro: ") + c(1) +
                                                     QStringLiteral(" - ") + c(3) + QStringLiteral(" - ") + c(4));
    // Any type other than 0 prints as COMODATO; a null converts to 0 and prints as CONDICIONAL.
    r->setParametro(QStringLiteral("pTitulo"),
                    h.valor(0, QStringLiteral("tipo")).toInt() != 0 ? QStringLiteral("COMODATO") : QStringLiteral("CONDICIONAL"));
    r->setParametro(QStringLiteral("pTel"), c(5));
    r->setParametro(QStringLiteral("pNomeFantasia"),
                    UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_nota"), db)
                        .Texto(QStringLiteral("emitente_nomefantasia"))
                        .trimmed());
    r->setParametro(QStringLiteral("pData"), dataCurta(agora));
    r->setParametro(QStringLiteral("pHora"), horaLonga(agora));
    for (int i = 0; i < 3; ++i)
        r->setParametro(QStringLiteral("pMensagem%1").arg(i + 1), i == 0 ? o.mensagem1 : i == 1 ? o.mensagem2 : o.mensagem3);
    // Adds up the quantities, not the number of lines: lines of 2 and 3 print "Quantidade de
    // Itens: 5". A quantity that is null or unreadable adds nothing, and the mask "#0" shows no
    // decimals.
    Decimal pecas;
    for (int i = 0; i < itens->quantidade(); ++i) pecas += decimalDe(itens->valor(i, QStringLiteral("qtd"))).value_or(Decimal());
    r->setParametro(QStringLiteral("pPecas"), QStringLiteral("Quantidade de Itens: ") + formatarNumero(pecas, QStringLiteral("#0")));
    // Both totals are those stored in the header, not sums made here over the lines; a missing one
    // prints as zero.
    r->setParametro(QStringLiteral("pTotal"), formatarNumero(decimalDe(h.valor(0, QStringLiteral("total"))).value_or(Decimal()), kValor));
    r->setParametro(QStringLiteral("pTotalPrazo"),
                    formatarNumero(decimalDe(h.valor(0, QStringLiteral("total_prazo"))).value_or(Decimal()), kValor));
    for (int i = 1; i <= 4; ++i)
        r->setParametro(QStringLiteral("pObs%1").arg(i), h.valor(0, QStringLiteral("obs%1").arg(i)).toString().trimmed());
    r->setParametro(QStringLiteral("pCliente"), texto("codigo_cliente") + QStringLiteral(" - ") + texto("nome_cliente"));
    r->setParametro(QStringLiteral("pVendedor"), texto("codigo_vendedor") + QStringLiteral(" - ") + texto("nome_vendedor"));
    // Qt's date format needs the capital MM for the month; mm would be minutes.
    r->setParametro(QStringLiteral("pEmissao"), h.valor(0, QStringLiteral("emissao")).toDate().toString(QStringLiteral("dd/MM/yyyy")));

    const Fonte f8 = Fonte::arial(8), f9 = Fonte::arial(9), n9 = Fonte::arial(9, true), n12 = Fonte::arial(12, true);
    // Each x is the previous x plus its width: 0+20=20, 20+68=88, 88+10=98, and so on to
    // 178+22=200, the right edge of the grey box. Widening one column means shifting those after
    // it and taking the space from another.
    const std::vector<ColunaPagina> colunas{{"Código", "codigo_produto", 0, 20, false},
                                            {"Produto", "nome_produto", 20, 68, false},
                                            {"UN", "un", 88, 10, false},
                                            {"QTD", "qtd", 98, 14, true},
                                            {"Vlr. Un Vista", "valor_un", 112, 22, true},
                                            {"Total à  Vista", "valor_total", 134, 22, true},
                                            {"Vlr. Un Prazo", "valor_un_prazo", 156, 22, true},
                                            {"Total à  Prazo", "valor_total_prazo", 178, 22, true}};

    // Repeated on every page: the store, the document, the customer and the column heads.
    Banda& topo = r->adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("CabecalhoPagina"), mm(60));
    const QImage logo = pagina::Imagem(o.caminhoLogo);
    // Without a readable image the corner stays blank; the store's name starts at 40 mm either
    // way, so nothing else moves.
    if (!logo.isNull()) topo.imagem(QStringLiteral("Logo"), QRectF(0, 0, mm(35), mm(20)), logo);
    topo.campo(QStringLiteral("NomeFantasia"), QRectF(mm(40), 0, mm(110), mm(6)), QStringLiteral("Param.pNomeFantasia"), n12,
               Alinhamento::Centro);
    // These strings are expressions evaluated by the report: the part in single quotes is literal
    // text and Param.x is a parameter set above, so a renamed parameter must be renamed here too.
    topo.campo(QStringLiteral("Numero"), QRectF(mm(40), mm(7), mm(110), mm(5)), QStringLiteral("'Numero:' + Param.pObs"), n9,
               Alinhamento::Centro);
    topo.campo(QStringLiteral("Data"), QRectF(mm(150), 0, mm(50), mm(4.5)), QStringLiteral("'Data:' + Param.pData"), f9,
               Alinhamento::Direita);
    topo.campo(QStringLiteral("Hora"), QRectF(mm(150), mm(4.5), mm(50), mm(4.5)), QStringLiteral("'Hora:' + Param.pHora"), f9,
               Alinhamento::Direita);
    topo.campo(QStringLiteral("Emissao"), QRectF(mm(150), mm(9), mm(50), mm(4.5)), U("'Emissão:' + Param.pEmissao"), f9,
               Alinhamento::Direita);
    const std::vector<std::pair<QString, QString>> linhas{{QStringLiteral("Cliente:"), QStringLiteral("Param.pCliente")},
                                                          {QStringLiteral("Vendedor:"), QStringLiteral("Param.pVendedor")},
                                                          {U("Endereço:"), QStringLiteral("Param.pEndereco")},
                                                          {QStringLiteral("Telefone:"), QStringLiteral("Param.pTel")}};
    for (size_t i = 0; i < linhas.size(); ++i) {
        // Rows begin at 21, 25.5, 30 and 34.5 mm, the last ending at 39, just above the notes at
        // 39.5.
        const double y = 21 + 4.5 * double(i);
        topo.texto(QStringLiteral("Legenda%1").arg(i), QRectF(0, mm(y), mm(20), mm(4.5)), linhas[i].first, n9);
        topo.campo(QStringLiteral("Valor%1").arg(i), QRectF(mm(20), mm(y), mm(180), mm(4.5)), linhas[i].second, i < 2 ? n9 : f9);
    }
    // Notes fill a grid of two by two: 1 and 2 at 39.5 mm, 3 and 4 at 44 mm, with the even ones
    // starting at 100 mm. The arg call replaces both %1 marks, so the label and the parameter
    // carry the same number.
    for (int i = 0; i < 4; ++i)
        topo.campo(QStringLiteral("Obs%1").arg(i + 1), QRectF(mm(100 * (i % 2)), mm(39.5 + 4.5 * (i / 2)), mm(100), mm(4.5)),
                   QStringLiteral("'Obs%1:' + Param.pObs%1").arg(i + 1), f8);
    topo.campo(QStringLiteral("Titulo"), QRectF(0, mm(49), mm(200), mm(5)), QStringLiteral("Param.pTitulo"), n12, Alinhamento::Centro);
    // The heads take 54.5 to 59.5 mm of the band's 60; a further row in this band needs it made
    // taller and this position moved down.
    legendas(topo, 54.5, colunas, n9);

    // The conditional's one row leads its lines.
    r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("DBCondicional"), 0);
    Banda& linhasItens = r->adicionarBanda(PapelBanda::SubDetalhe, QStringLiteral("DBItens"), mm(4.5));
    // The band has its own data set. The master and detail fields tie it to the header row by
    // numero, while the detail band above has height 0 and prints nothing itself.
    linhasItens.dados = itens;
    linhasItens.campoMestre = QStringLiteral("numero");
    linhasItens.campoDetalhe = QStringLiteral("numero");
    valores(linhasItens, colunas, f8, kValor);

    // The footer is laid out within its 30 mm: messages from 2 mm, totals at 11.5 and 16 mm, and
    // the third message, a memo of 8 mm, from 21 to 29 mm.
    Banda& fim = r->adicionarBanda(PapelBanda::Resumo, QStringLiteral("Rodape"), mm(30));
    fim.linha(QStringLiteral("LinhaRodape"), QPointF(0, mm(1)), QPointF(mm(200), mm(1)));
    fim.campo(QStringLiteral("Mensagem1"), QRectF(0, mm(2), mm(200), mm(4.5)), QStringLiteral("Param.pMensagem1"), n9, Alinhamento::Centro);
    fim.campo(QStringLiteral("Mensagem2"), QRectF(0, mm(6.5), mm(200), mm(4.5)), QStringLiteral("Param.pMensagem2"), n9, Alinhamento::Centro);
    fim.texto(QStringLiteral("LegendaTotal"), QRectF(mm(120), mm(11.5), mm(45), mm(4.5)), U("TOTAL À VISTA"), n9);
    fim.campo(QStringLiteral("Total"), QRectF(mm(165), mm(11.5), mm(35), mm(4.5)), QStringLiteral("Param.pTotal"), n9, Alinhamento::Direita);
    fim.texto(QStringLiteral("LegendaTotalPrazo"), QRectF(mm(120), mm(16), mm(45), mm(4.5)), U("TOTAL À PRAZO"), n9);
    fim.campo(QStringLiteral("TotalPrazo"), QRectF(mm(165), mm(16), mm(35), mm(4.5)), QStringLiteral("Param.pTotalPrazo"), n9,
              Alinhamento::Direita);
    // Shares the row of the cash total: it takes the left 100 mm, and the total's caption starts
    // at 120.
    fim.campo(QStringLiteral("Pecas"), QRectF(0, mm(11.5), mm(100), mm(4.5)), QStringLiteral("Param.pPecas"), n9);
    fim.memo(QStringLiteral("Mensagem3"), QRectF(0, mm(21), mm(200), mm(8)), QStringLiteral("Param.pMensagem3"), n9);
    return r;
}

std::unique_ptr<Relatorio> paginaPorGrupo(QSqlDatabase db, int numero)
{
    // The numbers in GROUP BY and ORDER BY are positions in the SELECT: 8 codigo_grupo, 9 grupo,
    // 10 valor_un, so inserting a column shifts them. Lines of one product at one price merge: 2
    // and 3 pieces at 10.00 make one row of 5, while a piece at 9.00 makes a second row. Sorting
    // by the group name first keeps a group's rows together, as the group header needs. The inner
    // join leaves out lines whose product is not in produtos.
    const auto tabela = Visao(
        db,
        QStringLiteral("SELECT c1.numero, c1.emissao, c1.codigo_cliente, c1.nome_cliente, p.codigo, p.nome, p.referencia1, "
                       "COALESCE(p.codigo_grupo, 0) AS codigo_grupo, CAST(CASE WHEN COALESCE(p.codigo_grupo, 0) = 0 THEN "
                       "'Sem Grupo' ELSE p.grupo END AS VARCHAR(100)) AS grupo, COALESCE(c2.valor_un, 0) AS valor_un, "
                       "SUM(COALESCE(c2.qtd, 0)) AS qtd, SUM(c2.valor_total) AS valor_total FROM produtos p JOIN condicional2 "
                       "c2 ON c2.codigo_produto = p.codigo JOIN condicional1 c1 ON c1.numero = c2.numero WHERE c1.numero = "
                       ":pNum GROUP BY c1.numero, c1.emissao, c1.codigo_cliente, c1.nome_cliente, p.codigo, p.nome, "
                       "p.referencia1, 8, 9, 10 ORDER BY 9, p.referencia1, p.codigo, 10"),
        numero);
    QSqlQuery cli(db);
    funcoes::Executa(cli,
                     QStringLiteral("SELECT c.nome_cidade, c.nome_estado FROM condicional1 c1 LEFT JOIN clientes c ON c.codigo "
                                    "= c1.codigo_cliente WHERE c1.numero = :pNum"),
                     {{QStringLiteral(":pNum"), numero}});
    // This query starts from the conditional and left-joins the customer, so it has no row only
    // when the number does not exist. A conditional without lines, or with an unknown customer,
    // still gets a report.
    if (!cli.next()) return nullptr;

    auto r = std::make_unique<Relatorio>();
    r->titulo = QStringLiteral("Condicional ") + QString::number(numero);
    r->papel = Papel::a4();
    r->setDados(tabela);
    r->setParametro(QStringLiteral("pCidade"), cli.value(0).toString() + QStringLiteral(" - ") + cli.value(1).toString());
    const Fonte f8 = Fonte::arial(8), f9 = Fonte::arial(9), n9 = Fonte::arial(9, true), n11 = Fonte::arial(11, true);

    Banda& porCliente = r->adicionarBanda(PapelBanda::CabecalhoGrupo, QStringLiteral("GrupoCliente"), mm(16));
    // Every row belongs to one conditional and so to one customer; the value does not change
    // between rows.
    porCliente.campoGrupo = QStringLiteral("codigo_cliente");
    porCliente.texto(QStringLiteral("LegendaCliente"), QRectF(0, 0, mm(15), mm(5)), QStringLiteral("Cliente:"), n9);
    porCliente.campo(QStringLiteral("Cliente"), QRectF(mm(15), 0, mm(125), mm(5)), QStringLiteral("nome_cliente"), n9);
    porCliente.texto(QStringLiteral("LegendaEmissao"), QRectF(mm(140), 0, mm(20), mm(5)), U("Emissão:"), n9);
    porCliente.campo(QStringLiteral("Emissao"), QRectF(mm(160), 0, mm(40), mm(5)), QStringLiteral("emissao"), f9,
                     Alinhamento::Esquerda, QStringLiteral("dd/mm/yyyy"));
    porCliente.campo(QStringLiteral("Maleta"), QRectF(0, mm(5.5), mm(140), mm(5)),
                     U("'Relação de produtos da maleta N° ' + numero"), n11);
    porCliente.campo(QStringLiteral("Cidade"), QRectF(mm(140), mm(5.5), mm(60), mm(5)), QStringLiteral("Param.pCidade"), f9);

    // The column headed "Código" prints the product's reference, and "Preço" the summed total of
    // the row. The unit price keeps rows apart in the query but has no column. The widths again
    // add up to 200: 30+110+25+35.
    const std::vector<ColunaPagina> colunas{{"Código", "referencia1", 0, 30, false},
                                            {"Nome", "nome", 30, 110, false},
                                            {"QTD", "qtd", 140, 25, true},
                                            {"Preço", "valor_total", 165, 35, true}};
    Banda& porGrupo = r->adicionarBanda(PapelBanda::CabecalhoGrupo, QStringLiteral("GrupoProdutos"), mm(11));
    // Breaks on the group's name, the first sort key of the query, so products without a group
    // gather under 'Sem Grupo'.
    porGrupo.campoGrupo = QStringLiteral("grupo");
    porGrupo.campo(QStringLiteral("Grupo"), QRectF(0, 0, mm(200), mm(5)), QStringLiteral("grupo"), n11, Alinhamento::Centro);
    // Placed in the group header, so the column heads come again with each group.
    legendas(porGrupo, 5.5, colunas, n9);

    valores(r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("DBProdutos"), mm(4.5)), colunas, f8, kValor);

    // Writes the same total line into the group footer and the final summary. Component names
    // start with the band's name so that the two sets do not clash, and the sums stand at 140 and
    // 165 mm, under the quantity and price columns; move them together with those columns.
    const auto totais = [&](Banda& b, const QString& legenda) {
        b.linha(b.nome + QStringLiteral("Linha"), QPointF(mm(140), mm(0.5)), QPointF(mm(200), mm(0.5)), 0.5);
        b.texto(b.nome + QStringLiteral("Legenda"), QRectF(mm(90), mm(1), mm(50), mm(4.5)), legenda, n9, Alinhamento::Direita);
        b.total(b.nome + QStringLiteral("Qtd"), QRectF(mm(140), mm(1), mm(25), mm(4.5)), Agregado::Soma, QStringLiteral("qtd"),
                kValor, n9);
        b.total(b.nome + QStringLiteral("Valor"), QRectF(mm(165), mm(1), mm(35), mm(4.5)), Agregado::Soma,
                QStringLiteral("valor_total"), kSomaGrupo, n9);
    };
    Banda& rodapeGrupo = r->adicionarBanda(PapelBanda::RodapeGrupo, QStringLiteral("RodapeGrupo"), mm(7));
    // Must name the same field as the group header, so that the footer closes the group the header
    // opened.
    rodapeGrupo.campoGrupo = QStringLiteral("grupo");
    totais(rodapeGrupo, QStringLiteral("Totalizador grupo:"));
    totais(r->adicionarBanda(PapelBanda::Resumo, QStringLiteral("TotalGeral"), mm(7)), QStringLiteral("Totalizador geral:"));
    return r;
}

}  // namespace

// Chooses the layout and passes on a null result for the caller to test. The grouped page receives
// only the number, so the logo, the messages and the given date and time have effect on the plain
// page alone.
std::unique_ptr<Relatorio> MontarPaginaCondicional(QSqlDatabase db, int numero, const OpcoesPaginaCondicional& o)
{
    return o.porGrupo ? paginaPorGrupo(db, numero) : paginaSimples(db, numero, o);
}

}  // namespace orders::condicionais
