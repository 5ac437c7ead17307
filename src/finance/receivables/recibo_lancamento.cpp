/*
 * Prints the receipt of a cash entry, choosing the form by the station's receipt printer setting.
 * ImprimirReciboLancamento reads the receipt and the parametros_caixa row, then sends either the
 * graphic report, the plain comprovante, or, when the setting cannot print, the graphic report
 * through ReciboParaVisualizar with an explanation. ReciboGraficoLancamento builds that report
 * from caimov1, caimov2 and receber. The outcome travels back as a ResultadoRecibo, a success flag
 * with the text to show.
 */
#include "finance/receivables/recibo_lancamento.h"

#include "cash/comprovantes.h"
#include "platform/report/mascara.h"
#include "platform/report/modelo.h"
#include "platform/printers.h"
#include "platform/report/saida.h"
#include "shell/funcoes_sql.h"

#include <QImage>
#include <QSqlQuery>

namespace ContasReceber {

const QString kImpressaoEnviada = QStringLiteral("Impressão Enviada Com Sucesso!");
const QString kLancamentoNaoAchado = QStringLiteral("Número Do Lançamento não encontrado!");

const QString kComoEscolherImpressora = QStringLiteral(
    "Para imprimir recibos, escolha a Impressora De Recibo em Parâmetros Caixa (\"01 - Padrão do sistema\" ou "
    "\"04 - Genérico\") e instale a impressora no sistema.");

// The installed printers are asked for at each call, so a printer added while the program runs
// counts at the next receipt.
bool HaImpressoraNoSistema() { return !platform::Printers::installed().isEmpty(); }

// The fallback for a station whose setting prints no receipts. The report is still run, and the
// result is a failure with the reason and the remedy unless the output really ended on a printer.
ResultadoRecibo ReciboParaVisualizar(QSqlDatabase db, int lancamento, const QString& impressora,
                                     const QString& impressoraSistema)
{
    auto r = ReciboGraficoLancamento(db, lancamento);
    report::ConfiguracaoSaida cfg;
    cfg.trabalho.impressora = impressoraSistema.trimmed();
    const report::ResultadoSaida saida = report::executar(*r, cfg);
    // An error from the output goes first, as it explains more than the printer setting would.
    if (!saida.erro.isEmpty()) return {false, saida.erro};
    const QString escolhida = impressora.trimmed();
    // Three cases: a blank setting says that no printer was chosen; one starting with "04" says
    // that none is installed in the system, the condition under which the caller sends "04" here;
    // another code, such as "02", is quoted as one that prints no receipts.
    const QString porque =
        escolhida.isEmpty() ? QStringLiteral("Nenhuma impressora de recibo foi escolhida para esta estação.")
        : escolhida.left(2) == QLatin1String("04")
            ? QStringLiteral("Nenhuma impressora está instalada no sistema para a impressora de recibo \"%1\".").arg(escolhida)
            : QStringLiteral("A impressora de recibo desta estação (\"%1\") não imprime recibos.").arg(escolhida);
    // Being executed is not enough: a receipt viewed or saved to a file was also executed, and
    // calling that a successful print would mislead the clerk.
    if (saida.executado && saida.destino == report::Destino::Impressora) return {true, kImpressaoEnviada};
    return {false, QStringLiteral("Nenhum recibo foi impresso: ") + porque +
                       QStringLiteral(" O recibo pode ser visualizado ou salvo em PDF. ") + kComoEscolherImpressora};
}

// The text in the result may be empty on failure, which means that nothing was printed and no
// error text was given; callers should allow for it before showing a message.
ResultadoRecibo ImprimirReciboLancamento(QSqlDatabase db, int lancamento, const QString& titulo, const QDateTime& agora)
{
    const RecebimentoConta::DadosRecibo dados = RecebimentoConta::DadosRecibo::Ler(db, lancamento);
    // Tested before the settings are read, so an unknown number ends here and no empty receipt is
    // sent to a printer. The report builder itself does not refuse such a number.
    if (dados.linhas.empty()) return {false, kLancamentoNaoAchado};
    const auto par = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_caixa"), db);
    const QString impressora = par.Texto(QStringLiteral("impressora"));
    // The setting is stored as a code followed by its description, as in "01 - Padrão do sistema",
    // so the first two characters decide and the description may change freely.
    if (impressora.left(2) == QLatin1String("01") || impressora.left(2) == QLatin1String("03")) {
        auto r = ReciboGraficoLancamento(db, lancamento);
        report::ConfiguracaoSaida cfg;
        cfg.trabalho.impressora = par.Texto(QStringLiteral("outra_impressora")).trimmed();
        const report::ResultadoSaida saida = report::executar(*r, cfg);
        if (!saida.erro.isEmpty()) return {false, saida.erro};
        return saida.executado ? ResultadoRecibo{true, kImpressaoEnviada} : ResultadoRecibo{false, QString()};
    }
    // The printers are listed just for code "04", since another code already settles the
    // condition. What continues below is therefore "04" with at least one printer installed.
    if (impressora.left(2) != QLatin1String("04") || !HaImpressoraNoSistema())
        return ReciboParaVisualizar(db, lancamento, impressora, par.Texto(QStringLiteral("outra_impressora")));
    // The comprovante is built from the data read at the top, whereas the graphic receipt queries
    // the database again by its number. The moment given in agora is used on this path alone.
    const auto e = RecebimentoConta::ComprovanteRecibo(RecebimentoConta::ConfigRecibo::De(par),
                                                       RecebimentoConta::EmpresaRecibo::Ler(db), dados, {}, Currency(),
                                                       agora, RecebimentoConta::ModeloRecibo::Lancamento);
    if (!UFuncoesCaixa::ImprimirComprovante(titulo, e, true, par.Texto(QStringLiteral("outra_impressora"))))
        return {false, QString()};
    return {true, kImpressaoEnviada};
}

// Holds the function that supplies the logo's path, shared by the whole program and replaced by
// assigning through the returned reference. As a local static it is created on first use, so it
// can be assigned even during start-up. It is empty until then, and calling an empty std::function
// throws, so test it first.
std::function<QString()>& CaminhoLogoRecibo()
{
    static std::function<QString()> caminho;
    return caminho;
}

namespace {

const QString kMoedaReciboGrafico = QStringLiteral("#,##0.00");

// The rows of the receipt: section 1 the documents paid, section 2 the customer's open receivables
// with their days late, interest and amount due as last computed.
const QString kLinhasReciboGrafico = QStringLiteral(
    "SELECT 1 AS secao, 'Documentos Pagos' AS titulo_secao, 'Total Pago' AS legenda_total, c2.pk AS ordem, r.emissao, "
    "CAST(COALESCE(c2.documento, r.documento) AS TEXT) || '/' || COALESCE(c2.abc, r.abc, '') AS documento, r.vencimento, "
    "COALESCE(c2.valor, 0) AS valor, "
    "CAST(NULL AS NUMERIC) AS dias, CAST(NULL AS NUMERIC) AS juros, CAST(NULL AS NUMERIC) AS devido "
    "FROM caimov2 c2 JOIN receber r ON r.lancamento = c2.lanc_receber WHERE c2.lancamento = :wLANC "
    "UNION ALL "
    "SELECT 2, 'Contas em Aberto', 'Total de Juros / Total Devido', r.lancamento, r.emissao, "
    "CAST(COALESCE(r.documento, r.documento_vendas) AS TEXT) || '/' || COALESCE(r.abc, ''), r.vencimento, COALESCE(r.valor, 0), r.tmp_dias, COALESCE(r.tmp_juros, 0), "
    "COALESCE(r.tmp_valor, r.valor, 0) FROM receber r WHERE r.codigo_cliente = :wCOD AND r.recebido = 'N' "
    "ORDER BY 1, 7, 4");

}  // namespace

// Builds the report in two steps: the receipt's heading comes from one caimov1 row as parameters,
// and the lines come from a second query as data rows grouped by secao. An unknown lancamento
// still gives a report, with blank texts and zero amounts.
std::unique_ptr<report::Relatorio> ReciboGraficoLancamento(QSqlDatabase db, int lancamento)
{
    using namespace report;
    using report::mm;
    QSqlQuery c1(db);
    // The LEFT JOIN keeps the receipt when its customer is no longer registered: the name stored
    // in caimov1 still prints and the address parts come out blank.
    funcoes::Executa(c1,
                     QStringLiteral("SELECT c1.codigo_cliente, c1.nome_cliente, c1.nome_vendedor, c1.data, c1.total, c1.juros, c1.desconto, "
                                    "c1.dinheiro, c1.cheque_bom, c1.cheque_pre, c1.cartao, c1.ticket, c1.troco, c1.outros, c1.vale_compra, "
                                    "c.endereco, c.numero, c.bairro, c.nome_cidade, c.nome_estado, c.cep "
                                    "FROM caimov1 c1 LEFT JOIN clientes c ON c.codigo = c1.codigo_cliente WHERE c1.lancamento = :wLANC"),
                     {{QStringLiteral(":wLANC"), lancamento}});
    auto r = std::make_unique<Relatorio>();
    r->titulo = QStringLiteral("Recibo");
    r->papel = Papel::a4();
    const bool achou = c1.next();
    const auto texto = [&](const char* c) { return achou ? c1.value(QString::fromLatin1(c)).toString().trimmed() : QString(); };
    // A null amount is formatted as zero, so each part of the payment shows a figure even when it
    // was not used.
    const auto dinheiro = [&](const char* c) {
        return formatarNumero(Decimal::fromString(achou && !c1.value(QString::fromLatin1(c)).isNull() ? c1.value(QString::fromLatin1(c)).toString()
                                                                                                    : QStringLiteral("0")),
                              kMoedaReciboGrafico);
    };
    QSqlQuery q(db);
    PrepararConsultaExata(q);
    // Both sections come from one UNION ALL ordered by columns 1, 7 and 4: section, due date, then
    // pk or lancamento. The section must stay first, or its rows would mix and the group bands
    // would repeat. A document 4501 with suffix A reads "4501/A". A receipt without a customer
    // code searches the open titles of code 0.
    funcoes::Executa(q, kLinhasReciboGrafico, {{QStringLiteral(":wLANC"), lancamento}, {QStringLiteral(":wCOD"), texto("codigo_cliente").toInt()}});
    r->setDados(VisaoDados::daConsulta(q));
    const RecebimentoConta::EmpresaRecibo empresa = RecebimentoConta::EmpresaRecibo::Ler(db);
    r->declararParametro(QStringLiteral("pEmpresa"), empresa.nomeFantasia);
    r->declararParametro(QStringLiteral("pEnderecoEmpresa"), empresa.logradouro + QStringLiteral(", ") + empresa.numero + QStringLiteral(" - ") +
                                                                 empresa.bairro + QStringLiteral(" - ") + empresa.cidade +
                                                                 QStringLiteral("   Fone: ") + empresa.telefone);
    r->declararParametro(QStringLiteral("pVendedor"), texto("nome_vendedor"));
    r->declararParametro(QStringLiteral("pCliente"), texto("codigo_cliente") + QStringLiteral(" - ") + texto("nome_cliente"));
    r->declararParametro(QStringLiteral("pEndereco"), texto("endereco") + QStringLiteral(", ") + texto("numero") + QStringLiteral(" - ") +
                                                          texto("bairro") + QStringLiteral(" - ") + texto("nome_cidade") + QLatin1Char('/') +
                                                          texto("nome_estado") + QStringLiteral("  CEP: ") + texto("cep"));
    // Each pair is a caption and the caimov1 column it shows; the column must also be in the
    // select above. The caption "PIX" takes its amount from the column ticket.
    const std::vector<std::pair<const char*, const char*>> partes{
        {"Total", "total"},           {"Juros", "juros"},     {"Desconto", "desconto"}, {"Dinheiro", "dinheiro"},
        {"Cheque Bom", "cheque_bom"}, {"Cheque Pré", "cheque_pre"}, {"Cartão", "cartao"}, {"PIX", "ticket"},
        {"Troco", "troco"},           {"Outros", "outros"},   {"Vale compra", "vale_compra"}};
    const Fonte normal = Fonte::arial(9), negrito = Fonte::arial(9, true), titulo = Fonte::arial(12, true);
    // The height grows with the rows of four parts: 11 parts give (11 + 3) / 4 = 3 rows in integer
    // division, so 36 + 15 = 51 mm. The third row starts at 45 and ends at 50, inside the band.
    Banda& cab = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("recibo"), mm(36 + 5 * ((partes.size() + 3) / 4)));
    // the logo at the left of the store's name and address
    if (const QImage logo(CaminhoLogoRecibo() ? CaminhoLogoRecibo()() : QString()); !logo.isNull())
        cab.imagem(QStringLiteral("logo"), QRectF(0, 0, mm(30), mm(11)), logo);
    cab.campo(QStringLiteral("empresa"), QRectF(0, 0, mm(200), mm(6)), QStringLiteral("Param.pEmpresa"), titulo, Alinhamento::Centro);
    cab.campo(QStringLiteral("endereco_empresa"), QRectF(0, mm(6), mm(200), mm(5)), QStringLiteral("Param.pEnderecoEmpresa"), normal, Alinhamento::Centro);
    cab.texto(QStringLiteral("titulo"), QRectF(0, mm(12), mm(200), mm(6)), QStringLiteral("Recibo"), titulo, Alinhamento::Centro);
    cab.campo(QStringLiteral("vendedor"), QRectF(0, mm(19), mm(200), mm(5)), QStringLiteral("'Vendedor: ' + Param.pVendedor"), normal);
    cab.campo(QStringLiteral("cliente"), QRectF(0, mm(24), mm(200), mm(5)), QStringLiteral("'Cliente: ' + Param.pCliente"), negrito);
    cab.campo(QStringLiteral("endereco"), QRectF(0, mm(29), mm(200), mm(5)), QStringLiteral("'Endereço: ' + Param.pEndereco"), normal);
    // Fills the grid left to right. Part 6, "Cartão", falls in column 6 % 4 = 2 at 100 mm and in
    // row 6 / 4 = 1 at 40 mm; the division must stay an integer one, or the parts would slope down
    // the page.
    for (size_t i = 0; i < partes.size(); ++i) {
        const QString nome = QString::fromLatin1(partes[i].second);
        r->declararParametro(QStringLiteral("p_") + nome, dinheiro(partes[i].second));
        // The expression is assembled per part, for example 'Total: ' + Param.p_total, so the
        // parameter declared just above and the name used here must be formed the same way.
        cab.campo(QStringLiteral("parte_") + nome, QRectF(mm(50.0 * double(i % 4)), mm(35 + 5 * double(i / 4)), mm(48), mm(5)),
                  QStringLiteral("'") + QString::fromUtf8(partes[i].first) + QStringLiteral(": ' + Param.p_") + nome, normal);
    }
    Banda& secao = r->adicionarBanda(PapelBanda::CabecalhoGrupo, QStringLiteral("secao"), mm(11));
    // The header repeats when secao changes from one row to the next, which relies on the query's
    // order. The footer names the same field, so that each section closes with its own totals.
    secao.campoGrupo = QStringLiteral("secao");
    secao.campo(QStringLiteral("secao_titulo"), QRectF(0, 0, mm(200), mm(5)), QStringLiteral("titulo_secao"), negrito);
    // Caption, query column, left edge and width in millimetres. The same entry places the caption
    // in the section header and the value in the detail line, which keeps them aligned.
    const std::vector<std::tuple<const char*, const char*, double, double>> colunas{
        {"Emissão", "emissao", 0, 25},      {"Documento", "documento", 25, 30}, {"Vencimento", "vencimento", 55, 25}, {"Valor", "valor", 80, 30},
        {"Dias Atrs.", "dias", 110, 20},   {"Valor Juros", "juros", 130, 30},   {"Devido", "devido", 160, 35}};
    Banda& det = r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("linhas"), mm(5));
    for (const auto& [legenda, campo, x, largura] : colunas) {
        const QString nome = QString::fromLatin1(campo);
        // Position decides the kind of column: Emissão, Documento and Vencimento lie at 0, 25 and
        // 55 and are plain text, while those from 80 on are right-aligned numbers. A text column
        // placed at 80 or beyond would be given the money mask.
        const bool numero = x >= 80;
        const Alinhamento a = numero ? Alinhamento::Direita : Alinhamento::Esquerda;
        secao.texto(QStringLiteral("leg_") + nome, QRectF(mm(x), mm(5.5), mm(largura), mm(5)), QString::fromUtf8(legenda), negrito, a);
        // The days late use the mask "0", without decimals; the other numeric columns share the
        // money mask.
        det.campo(QStringLiteral("col_") + nome, QRectF(mm(x), 0, mm(largura), mm(5)), nome, normal, a,
                  nome == QLatin1String("dias") ? QStringLiteral("0") : numero ? kMoedaReciboGrafico : QString());
    }
    Banda& rodape = r->adicionarBanda(PapelBanda::RodapeGrupo, QStringLiteral("total_secao"), mm(7));
    rodape.campoGrupo = QStringLiteral("secao");
    rodape.campo(QStringLiteral("legenda_total"), QRectF(0, 0, mm(80), mm(5)), QStringLiteral("legenda_total"), negrito);
    // The totals repeat by hand the edges and widths of valor, juros and devido in colunas (80/30,
    // 130/30, 160/35); moving a column there means moving its total here. The days have no total.
    rodape.total(QStringLiteral("total_valor"), QRectF(mm(80), 0, mm(30), mm(5)), Agregado::Soma, QStringLiteral("valor"), kMoedaReciboGrafico, negrito);
    rodape.total(QStringLiteral("total_juros"), QRectF(mm(130), 0, mm(30), mm(5)), Agregado::Soma, QStringLiteral("juros"), kMoedaReciboGrafico, negrito);
    rodape.total(QStringLiteral("total_devido"), QRectF(mm(160), 0, mm(35), mm(5)), Agregado::Soma, QStringLiteral("devido"), kMoedaReciboGrafico, negrito);
    return r;
}

}  // namespace ContasReceber
