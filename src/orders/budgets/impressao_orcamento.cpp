/*
 * Brings a stored budget to paper or into a PDF for the mail. The slip is laid out from data read
 * once and handed over, while the A4 page is built from the database anew for each copy, with
 * options settled on the first. The print routine reads the settings, picks one of the two by the
 * printer code and turns exceptions from any step after its opening question into one message and
 * a false result. The mail step relies on that and simply throws.
 */
#include "orders/budgets/impressao_orcamento.h"

#include "orders/budgets/relatorio_orcamento.h"
#include "orders/comum/comprovante.h"
#include "orders/comum/imagens_loja.h"
#include "platform/report/saida.h"
#include "sales/print/relatorio_venda.h"
#include "shell/email/enviaemail.h"
#include "shell/funcoes_ambiente.h"
#include "cash/contexto_caixa.h"
#include "sales/posting/sql_venda.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"

#include <QFile>

namespace orders::orcamentos {

namespace {
namespace sqlv = UFuncoesVendas::sql;
}  // namespace

// Gathers settings from three parameter tables. The budget and cash rows are those of the station;
// the report footer is read without a station.
ConfigSlipOrcamento ConfigSlipOrcamento::Ler(QSqlDatabase db, int estacao)
{
    const auto o = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_orcamento"), db, estacao);
    const auto c = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_caixa"), db, estacao);
    ConfigSlipOrcamento cfg;
    cfg.impressora = o.Texto(QStringLiteral("impressora"));
    cfg.outraImpressora = o.Texto(QStringLiteral("outra_impressora"));
    cfg.porta = o.Texto(QStringLiteral("porta"));
    cfg.mensagem1 = o.Texto(QStringLiteral("mensagem1"));
    cfg.mensagem2 = o.Texto(QStringLiteral("mensagem2"));
    cfg.numeroVias = o.Inteiro(QStringLiteral("numero_vias"), 1);
    cfg.linhasPular = o.Inteiro(QStringLiteral("numero_linhas_pular"));
    cfg.validade = o.Inteiro(QStringLiteral("qtd_dias_validade_precos"));
    // Trimmed and put in upper case first, so "i" or "I " also turns the address on; an empty
    // value leaves it off.
    cfg.enderecoCliente = c.Texto(QStringLiteral("extrato_cliente")).trimmed().toUpper() == QLatin1String("I");
    cfg.perguntarVista = o.Logico(QStringLiteral("perguntar_imprimir_preco_vista"));
    cfg.omitirRazaoSocial = o.Texto(QStringLiteral("retirar_razaos_folha_a4")).trimmed().toUpper() == QLatin1String("S");
    cfg.rodape = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_nota"), db)
                     .Texto(QStringLiteral("rodape_relatorio"))
                     .trimmed();
    return cfg;
}

// Touches no database and asks nothing, so the same data and settings give the same lines for
// every copy. The lines are only collected here; sending them to the printer is the caller's work.
UFuncoesCaixa::Escritas SlipOrcamento(const DadosSlipOrcamento& d, const ConfigSlipOrcamento& cfg,
                                      const UFuncoesCaixa::EmpresaComprovante& empresa)
{
    using namespace orders::slip;
    UFuncoesCaixa::ConfigComprovante cc;
    cc.porta = cfg.porta;
    UFuncoesCaixa::Escritas e = UFuncoesCaixa::InicioComprovante(cc);
    const auto esq = [](const QString& t, int n) { return funcoes::TextoAEsquerda(t, n); };
    // a figure wider than its column prints whole
    const auto dir = [](const QString& t, int n) { return funcoes::TextoADireita(t, n, true); };
    Cabecalho(e, empresa, QStringLiteral("ORCAMENTO: %1-").arg(d.numero), d.emissao, d.codigoCliente, d.nomeCliente);
    // Present only when LerSlipOrcamento was asked for the address, so the setting needs no second
    // test here.
    if (d.endereco) {
        const EnderecoSlip& a = *d.endereco;
        e.push_back(Esquerda(QStringLiteral("Endereço: ")));
        e.push_back(Esquerda(a.endereco));
        e.push_back(Esquerda(QStringLiteral("Bairro/N.: ") + a.bairro + QLatin1Char('/') + a.numero));
        e.push_back(Esquerda(QStringLiteral("Cidade/UF: ") + a.cidade + QLatin1Char('/') + a.estado));
        e.push_back(Esquerda(QStringLiteral("Cep: ") + a.cep + QStringLiteral(" Telefone: ") + a.telefone));
    }
    e.push_back(Esquerda(QStringLiteral("Vendedor: ") + d.codigoVendedor + QStringLiteral(" - ") + d.nomeVendedor.trimmed()));
    e.push_back(Vazia());
    // Without services the whole section is left out, headings included. The product headings
    // below are printed even when the budget has no products.
    if (!d.servicos.empty()) {
        e.push_back(Centro(QStringLiteral("Servicos")));
        e.push_back(Tracos());
        e.push_back(Linha(QStringLiteral("Codigo")));
        e.push_back(Linha(QStringLiteral("Descricao                           Valor")));
        e.push_back(Tracos());
        for (const auto& s : d.servicos) {
            e.push_back(Linha(s.codigo.trimmed()));
            e.push_back(Linha(esq(s.nome, 33) + dir(Valor(s.total), 10)));
        }
        e.push_back(Vazia());
        e.push_back(Tracos());
        e.push_back(Vazia());
    }
    e.push_back(Centro(QStringLiteral("Produtos")));
    e.push_back(Tracos());
    e.push_back(Linha(QStringLiteral("Codigo")));
    e.push_back(Linha(QStringLiteral("Descricao                          QTD  Val. Un.")));
    e.push_back(Tracos());
    for (const auto& i : d.itens) {
        e.push_back(Linha(funcoes::StrZeroString(i.codigo.trimmed(), 13)));
        // The widths 33, 5 and 10 fill the 48 columns and must agree with the heading above. Since
        // figures are not cut, a quantity of seven characters pushes the price two columns to the
        // right and gives a line of 50.
        e.push_back(Linha(esq(i.nome, 33) + dir(Qtd(i.qtd), 5) + dir(Valor(i.valorUnVista), 10)));
    }
    // One filled note is enough to print the section. All four are then written, the blank ones as
    // empty lines, so each keeps its position.
    bool obs = false;
    for (const QString& o : d.obs) obs = obs || !o.isEmpty();
    if (obs) {
        e.push_back(Tracos());
        e.push_back(Centro(QStringLiteral("Observações")));
        e.push_back(Tracos());
        for (const QString& o : d.obs) e.push_back(Esquerda(o));
    }
    e.push_back(Tracos());
    // Label and amount take 34 and 14 columns, 48 together, which sets the totals flush with the
    // right edge of the product prices.
    e.push_back(Linha(esq(QStringLiteral("Valor Total A Prazo..........:"), 34) + dir(Valor(d.totalPrazo), 14)));
    e.push_back(Linha(esq(QStringLiteral("Valor Total A Vista..........:"), 34) + dir(Valor(d.totalVista), 14)));
    // The days come from the settings passed in, not from the budget's data: a validade of 10
    // prints "Precos Validos Para 10 Dia(s)".
    e.push_back(Esquerda(QStringLiteral("Precos Validos Para %1 Dia(s)").arg(cfg.validade)));
    if (!cfg.mensagem1.trimmed().isEmpty()) e.push_back(Linha(cfg.mensagem1));
    if (!cfg.mensagem2.trimmed().isEmpty()) e.push_back(Linha(cfg.mensagem2));
    Fim(e, cfg.linhasPular);
    return e;
}

// Reads the header, then services and products, each in key order so that a reprint lists them
// alike. The customer's name is the one stored on the budget; only the address comes from
// clientes. The outer join keeps a budget readable when its customer has no record there, with the
// address parts empty. An unknown number throws, and Executar turns that into its error message.
DadosSlipOrcamento LerSlipOrcamento(QSqlDatabase db, int numero, bool comEndereco)
{
    const QString n = QString::number(numero);
    DadosSlipOrcamento d;
    const auto h = sqlv::Q(db,
                           QStringLiteral("SELECT o.numero, o.emissao, COALESCE(o.codigo_cliente::text, ''), "
                                          "COALESCE(o.nome_cliente, ''), COALESCE(o.codigo_vendedor::text, ''), "
                                          "COALESCE(o.nome_vendedor, ''), COALESCE(o.total_vista, 0), COALESCE(o.total_prazo, "
                                          "0), COALESCE(o.obs1, ''), COALESCE(o.obs2, ''), COALESCE(o.obs3, ''), "
                                          "COALESCE(o.obs4, ''), COALESCE(c.endereco, ''), COALESCE(c.bairro, ''), "
                                          "COALESCE(c.numero, ''), COALESCE(c.nome_cidade, ''), COALESCE(c.nome_estado, ''), "
                                          "COALESCE(c.cep, ''), COALESCE(c.telefone, '') FROM orcamentos1 o LEFT JOIN "
                                          "clientes c ON c.codigo = o.codigo_cliente WHERE o.numero = $1::integer"),
                           {n});
    if (h.vazio()) throw Exception(QStringLiteral("Orçamento nº %1 não encontrado.").arg(numero));
    const auto& l = h.linhas[0];
    // Columns are taken by position, so a change to the SELECT list must be carried through to the
    // indexes below: notes at 8 to 11, address at 12 to 18.
    const auto t = [&](size_t i) { return sqlv::Txt(l[i]); };
    d.numero = numero;
    d.emissao = QDate::fromString(t(1), Qt::ISODate);
    d.codigoCliente = t(2);
    d.nomeCliente = t(3);
    d.codigoVendedor = t(4);
    d.nomeVendedor = t(5);
    d.totalVista = sqlv::Moeda(l[6]);
    d.totalPrazo = sqlv::Moeda(l[7]);
    for (int i = 0; i < 4; ++i) d.obs[i] = t(8 + i);
    // The values must follow the field order of EnderecoSlip. Left unset, the slip has no address
    // block; set with empty values, it still prints the labels.
    if (comEndereco) d.endereco = EnderecoSlip{t(12), t(13), t(14), t(15), t(16), t(17), t(18)};
    const auto s = sqlv::Q(db,
                           QStringLiteral("SELECT COALESCE(codigo_servico::text, ''), COALESCE(nome_servico, ''), "
                                          "COALESCE(valor_total, 0) FROM orcamentos3 WHERE numero = $1::integer ORDER BY pk"),
                           {n});
    for (const auto& x : s.linhas) d.servicos.push_back({sqlv::Txt(x[0]), sqlv::Txt(x[1]), sqlv::Moeda(x[2])});
    const auto i = sqlv::Q(db,
                           QStringLiteral("SELECT COALESCE(codigo_produto::text, ''), COALESCE(nome_produto, ''), "
                                          "COALESCE(qtd, 0), COALESCE(valor_un_vista, 0) FROM orcamentos2 WHERE numero = "
                                          "$1::integer ORDER BY pk"),
                           {n});
    for (const auto& x : i.linhas) d.itens.push_back({sqlv::Txt(x[0]), sqlv::Txt(x[1]), sqlv::Dec(x[2]), sqlv::Moeda(x[3])});
    return d;
}

bool ImpressoraOrcamento::Executar(int numero, bool email)
{
    // Asked before the settings are read, so a No costs no database access. It returns true
    // because declining is not a failure.
    if (!email && !interlocutor().pergunta(QStringLiteral("Imprimir orçamento?"))) return true;
    try {
        const ConfigSlipOrcamento cfg = ConfigSlipOrcamento::Ler(db_, estacao_);
        // The A4 page as every copy and the mail print it; the cash question once per call.
        std::optional<OpcoesRelatorioOrcamento> pagina;
        // Called once per A4 copy: three copies ask the cash question once but build three
        // reports. The options are settled on first use, so a run that prints only slips does not
        // ask about cash prices at all.
        const auto montar = [&] {
            if (!pagina) {
                OpcoesRelatorioOrcamento o;
                // The question is reached only when the setting asks for it; otherwise cash values
                // are printed without asking.
                o.valoresVista = !cfg.perguntarVista || interlocutor().pergunta(QStringLiteral("Imprimir valor a vista?"));
                o.omitirRazaoSocial = cfg.omitirRazaoSocial;
                const ImagensLoja imagens = LerImagensLoja();
                o.caminhoLogo = imagens.logo;
                o.caminhoMarcaDagua = imagens.marcaDagua;
                o.mensagem1 = cfg.mensagem1;
                o.mensagem2 = cfg.mensagem2;
                o.rodape = cfg.rodape;
                o.infSistema = QStringLiteral("QVR ") + funcoes::GetBuildInfo();
                // Set only when a clock was supplied; otherwise the option keeps its default.
                if (agora) o.agora = agora();
                pagina = o;
            }
            auto r = MontarRelatorioOrcamento(db_, numero, *pagina);
            // An empty result becomes an exception, so the dereferences of the report further down
            // have an object to work on.
            if (!r) throw Exception(QStringLiteral("Orçamento nº %1 não encontrado.").arg(numero));
            return r;
        };
        // Leaves before the printer is checked, so a station with no printer chosen can still send
        // the mail.
        if (email) return EnviarEmail(numero, *montar());
        if (!slip::ImpressoraEscolhida(cfg.impressora, QStringLiteral("Orçamentos"), interlocutor())) return false;
        // Read once before the loop, so all slip copies show the same figures even if the budget
        // is changed meanwhile.
        const DadosSlipOrcamento d = LerSlipOrcamento(db_, numero, cfg.enderecoCliente);
        const auto empresa = UFuncoesCaixa::EmpresaComprovante::Ler(db_);
        // Only the leading code counts: a setting that starts with "04" selects the slip whatever
        // text follows it.
        const QString via = cfg.impressora.left(2);
        // With zero copies the loop does not run and the result is still true.
        for (int i = 0; i < cfg.numeroVias; ++i) {
            if (via == QLatin1String("04")) {
                // The first copy that fails ends the run, so the remaining copies are not tried.
                if (!UFuncoesCaixa::ImprimirComprovante(titulo_, SlipOrcamento(d, cfg, empresa), true, cfg.outraImpressora))
                    return false;
            } else if (via == QLatin1String("01") || via == QLatin1String("03")) {
                auto r = montar();
                report::ConfiguracaoSaida saida;
                saida.tituloPreview = r->titulo;
                const report::ResultadoSaida s = report::executar(*r, saida);
                // The report engine hands its error back as text; throwing it gives the user the
                // same message as any other failure and skips the remaining copies.
                if (!s.erro.isEmpty()) throw Exception(s.erro);
            }
        }
    } catch (const std::exception& e) {
        // The text depends on the path taken: a failed print sends the user to the maintenance
        // list to print again, a failed mail asks for another try.
        interlocutor().erro(
            (email ? QStringLiteral("Erro ao enviar email, tente novamente!\rErro: ")
                   : QStringLiteral("Erro ao imprimir, vá em manutenção de orçamentos e faça a impressão!\rErro: ")) +
            funcoes::MensagemErroUsuario(e));
        return false;
    }
    return true;
}

// Lets its errors out as exceptions, so it has to be called inside the try of Executar, which
// reports them.
bool ImpressoraOrcamento::EnviarEmail(int numero, report::Relatorio& pagina)
{
    const QString arquivo = ArquivoPdfOrcamento(numero);
    // The PDF's path is asked for by budget number, so an earlier sending may have left a file
    // there. Removing it first keeps an old page from being attached as the new one.
    QFile::remove(arquivo);
    report::ConfiguracaoSaida saida;
    // Setup, preview and status are all switched off, so the page goes straight to the PDF and the
    // first window the user meets is the mail dialog.
    saida.mostraSetup = false;
    saida.mostraPreview = false;
    saida.mostraStatus = false;
    saida.arquivoPdf = arquivo;
    const report::ResultadoSaida s = report::executar(pagina, saida);
    if (!s.erro.isEmpty()) throw Exception(s.erro);
    const qint64 cliente = funcoes::ValorSQL(QStringLiteral("SELECT codigo_cliente FROM orcamentos1 WHERE numero = :pNum"),
                                             {{QStringLiteral(":pNum"), numero}}, db_)
                               .toLongLong();
    // The address is looked up in the customer's record at the time of sending, with stray blanks
    // removed.
    const QString destinatario = UFuncoesVendas::LerClienteCabecalho(db_, cliente).email.trimmed();
    // The user confirms (or gives up) the sending in the compose dialog; neither is an error here.
    UFuncoesGerais::EnviaEmail(destinatario, QStringLiteral("Orçamento  nº %1").arg(numero), QString(), arquivo,
                               int(cliente), true, true, db_);
    // True means the PDF was made and the dialog was run, not that a message was sent.
    return true;
}

}  // namespace orders::orcamentos
