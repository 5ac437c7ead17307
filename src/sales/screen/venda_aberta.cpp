/*
 * Takes a station's sale from its work tables into memory and back: settings are read, a kept sale
 * is taken up or dropped, and the header is created and rewritten as it changes. IniciarVenda
 * drives this, filling par_ first because the later steps depend on it, then loading the rows,
 * then either rebuilding cab_ from the stored header or starting a new one. The open sale's header
 * is the row with numero = 0 in the station's vendas1 table. The small header setters share one
 * path: change cab_, call GravarCabecalho, then mudou. GravarCabecalho compares the header with
 * cabGravado_ and skips the UPDATE when nothing it writes has changed.
 */
#include "sales/screen/venda_aberta.h"
#include "sales/screen/venda_aberta_interno.h"

#include "cash/contexto_caixa.h"
#include "sales/drafts/situacao_cliente.h"
#include "cash/funcoes_caixa.h"
#include "platform/messagebox.h"
#include "products/estoque.h"
#include "platform/pg/pgdireto.h"
#include "sales/screen/puxar_venda.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/ui/frmlerpesobalanca.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace TelaVenda {

using namespace aberta;

namespace {

// The pulled origins' versions as the header row keeps them: by kind, number and version.
const char* const kTiposVersao[] = {"orcamentos", "ordens", "otica"};

// Packs the three version maps into one compact JSON text for the versoes_puxadas column, leaving
// out the kinds with no entry. Budget 12 at version "5" alone gives {"orcamentos":{"12":"5"}};
// with the three maps empty the result is an empty string. The text is also part of the signature
// in GravarCabecalho, so pulling a document is enough to make the header be written again.
QString TextoVersoes(const CabecalhoAberto& c)
{
    // The order here must match kTiposVersao, since both are read with the same index, and
    // LerVersoes must use that order too. A swap in one place would bring budgets back as service
    // orders.
    const std::map<int, QString>* mapas[] = {&c.versoesOrcamentos, &c.versoesOrdens, &c.versoesOtica};
    QJsonObject o;
    for (size_t i = 0; i < 3; ++i) {
        if (mapas[i]->empty()) continue;
        QJsonObject m;
        for (const auto& [numero, versao] : *mapas[i]) m.insert(QString::number(numero), versao);
        o.insert(QLatin1String(kTiposVersao[i]), m);
    }
    return o.isEmpty() ? QString() : QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The reverse of TextoVersoes. The maps are cleared before they are filled, and an empty or
// malformed text parses to an empty object, so a header without versions leaves the three maps
// empty instead of keeping earlier entries.
void LerVersoes(const QString& texto, CabecalhoAberto& c)
{
    std::map<int, QString>* mapas[] = {&c.versoesOrcamentos, &c.versoesOrdens, &c.versoesOtica};
    const QJsonObject o = QJsonDocument::fromJson(texto.toUtf8()).object();
    for (size_t i = 0; i < 3; ++i) {
        mapas[i]->clear();
        const QJsonObject m = o.value(QLatin1String(kTiposVersao[i])).toObject();
        // JSON keys are text, so the document number is converted back here; a key that is not a
        // positive integer converts to 0 or less and is skipped.
        for (auto it = m.begin(); it != m.end(); ++it)
            if (const int numero = it.key().toInt(); numero > 0) (*mapas[i])[numero] = it.value().toString();
    }
}

}  // namespace

// The nine columns are picked up by position in CopiarPerfilFiscal, so a column added, removed or
// moved here needs the same change there. The query using them must give configuracao_cfop the
// alias f.
const char* const kColunasPerfilFiscal = "f.codigo, f.cfop, f.cst_icms, f.cst_pis, f.cst_cofins, f.cst_ipi, f.icms, "
                                          "f.pis, f.cofins";

// Needs nine values from l[i] on and does not check the length. A query that selects two columns
// of its own before kColunasPerfilFiscal passes i = 2, so cfop comes from l[3] and cofins from
// l[10].
void CopiarPerfilFiscal(ItemAberto& it, const std::vector<pgdireto::Valor>& l, size_t i)
{
    it.codigoCfop = TxtAberto(l[i]).toInt();
    it.cfop = TxtAberto(l[i + 1]);
    it.cstIcms = TxtAberto(l[i + 2]);
    it.cstPis = TxtAberto(l[i + 3]);
    it.cstCofins = TxtAberto(l[i + 4]);
    it.cstIpi = TxtAberto(l[i + 5]);
    it.icms = DecLido(l[i + 6]);
    it.pis = DecLido(l[i + 7]);
    it.cofins = DecLido(l[i + 8]);
}

// Builds a fresh set of settings from five parameter rows, so fields not assigned below, such as
// casasQtd, keep the default of the struct. Flags are read in two ways: through sim where the
// column may hold 'S' or a logical value, and through Logico alone elsewhere.
ParametrosVendaTela LerParametrosVendaTela(QSqlDatabase db)
{
    using UFuncoesCaixa::LinhaParametros;
    ParametrosVendaTela p;
    const LinhaParametros v = LinhaParametros::Ler(QStringLiteral("parametros_venda"), db);
    const LinhaParametros pr = LinhaParametros::Ler(QStringLiteral("parametros_produtos"), db);
    const LinhaParametros o = LinhaParametros::Ler(QStringLiteral("parametros_orcamento"), db);
    const LinhaParametros b = LinhaParametros::Ler(QStringLiteral("parametros_balanca"), db);
    const LinhaParametros g = LinhaParametros::Ler(QStringLiteral("parametros_gerais_movimento"), db);
    // True when the column's text is 'S' in either case, spaces ignored, or when the row reads it
    // as a logical true, so both ways of storing a flag work.
    const auto sim = [](const LinhaParametros& l, const char* c) {
        return l.Texto(QString::fromLatin1(c)).trimmed().toUpper() == QLatin1String("S") ||
               l.Logico(QString::fromLatin1(c));
    };
    p.linha.modo = ModoArredondamentoDe(UFuncoesCaixa::ModoArredondamentoEstacao(g));
    p.linha.iniciarDescontoPorc = sim(v, "iniciar_desconto_porc");
    p.linha.mostraDescontoProduto = sim(v, "mostra_desconto_produto");
    p.linha.totalDescontoPermitido = Decimal::fromString(v.Texto(QStringLiteral("total_desconto_permitido")));
    p.trabalharComprimento = sim(g, "trabalhar_comprimento_vendas_orcamentos");
    p.ramoAtividade = UFuncoesCaixa::Host().RamoAtividade();
    const QString tipo = v.Texto(QStringLiteral("iniciar_venda_tipo")).trimmed().toUpper();
    // Just 'P' is taken as it stands; blank or any other text becomes 'V', so a new sale starts
    // with one of these two types.
    p.iniciarVendaTipo = tipo == QLatin1String("P") ? tipo : QStringLiteral("V");
    p.iniciarCodigoCliente = sim(v, "iniciar_codigo_cliente");
    p.iniciarCodigoVendedor = sim(v, "iniciar_codigo_vendedor");
    p.codigoCliente = v.Inteiro(QStringLiteral("codigo_cliente"));
    p.codigoVendedor = v.Inteiro(QStringLiteral("codigo_vendedor"));
    p.bloquearCliente = v.Texto(QStringLiteral("bloquear_cliente")).trimmed();
    p.modoPdv = sim(v, "modo_pdv");
    p.controlarKits = sim(v, "controlar_kits");
    p.controleVencimentoSimples = sim(v, "controle_vencimento_simples");
    p.permitirProdutoSemEstoque = sim(v, "permitir_produto_sem_estoque");
    p.permiteQtdNegativa = sim(v, "permite_qtd_negativa");
    p.pedirSenhaAlterarValorUn = sim(v, "pedir_senha_alterar_valorun");
    p.promocaoSomenteAVista = sim(v, "promocao_somente_avista");
    p.recalculaValorVenda = v.Logico(QStringLiteral("recalcula_valor_venda"));
    p.incluirProdutoAutomaticamente = sim(v, "incluir_produto_automaticamente");
    p.avisarPontoPedido = sim(pr, "avisar_ponto_pedido");
    p.avisarProdutoSemEstoque = sim(pr, "avisar_produto_sem_estoque");
    p.validarQtdUnidadeMedida = sim(pr, "validar_qtd_unidade_medida");
    p.retirarEstoqueOrcamento = sim(o, "retirar_estoque");
    p.exibirStatusDebito = sim(v, "exibir_status_debito");
    p.pesquisaSimplesCliente = v.Logico(QStringLiteral("pesquisa_simples_cliente"));
    p.mesclarTabelaPreco = sim(v, "mesclar_tabelapreco_no_produto");
    p.iniciarPedido = v.Logico(QStringLiteral("iniciar_pedido"));
    p.permiteAlterarData = v.Logico(QStringLiteral("permite_alterar_data"));
    p.pesquisaOsDocumento = v.Logico(QStringLiteral("pesquisa_os_documento"));
    // The text alone decides here: unlike sim, a logical true is not consulted.
    p.incluirMecanico = v.Texto(QStringLiteral("incluir_mecanico")).trimmed().toUpper() == QLatin1String("S");
    p.exigeObs = v.Logico(QStringLiteral("exige_obs"));
    // 'S' unless the shop chose 'N' (a row older than the column says nothing: the default holds)
    p.avisarVendaLancada = v.Texto(QStringLiteral("avisar_venda_lancada")).trimmed().toUpper() != QLatin1String("N");
    p.focoDocumento = sim(v, "foco_documento");
    p.permitirAlterarPrecoServico = sim(v, "permitir_alterar_preco_servico");
    p.pesquisaCondicional = v.Logico(QStringLiteral("pesquisa_condicional"));
    p.travarFocoCodigo = v.Logico(QStringLiteral("travar_foco_codigo_produto"));
    p.pesquisaAvancadaProdutos = v.Logico(QStringLiteral("pesquisa_avancada_produtos"));
    p.converteCartaoFiscal = v.Logico(QStringLiteral("converte_venda_cartao_automaticamente_fiscal"));
    p.convertePixFiscal = v.Logico(QStringLiteral("converte_venda_pix_automaticamente_fiscal"));
    p.diasCarencia = v.Inteiro(QStringLiteral("dias_carencia"));
    // The columns are numbered from 1 and the array from 0: valor_debito_ate1 goes to debitoAte[0]
    // and valor_debito_ate4 to debitoAte[3].
    for (int i = 0; i < 4; ++i)
        p.debitoAte[i] = Currency::fromString(g.Texto(QStringLiteral("valor_debito_ate%1").arg(i + 1)));
    // Without a row for the scale, the label layout and port settings keep the defaults of the
    // struct and the model and port stay empty.
    if (b.Existe()) {
        // The default replaces a null column and nothing else; a stored 0 is kept as 0, which a
        // plain integer read could not tell from null.
        const auto inteiro = [&b](const char* c, int padrao) {
            const QVariant x = b.Valor(QString::fromLatin1(c));
            return x.isNull() ? padrao : x.toInt();
        };
        p.etiqueta.identificador = inteiro("identificador_codigo_balanca", 2);
        p.etiqueta.inicioCodigo = inteiro("posicao_inicial_codigo", 2);
        // The posicao_final columns are stored in the tamanho fields, as sizes paired with the
        // inicio fields, not as end positions.
        p.etiqueta.tamanhoCodigo = inteiro("posicao_final_codigo", 4);
        p.etiqueta.inicioValor = inteiro("posicao_inicial_valor", 8);
        p.etiqueta.tamanhoValor = inteiro("posicao_final_valor", 5);
        p.etiqueta.tamanhoCodigoBarras = inteiro("tamanho_codigo_barras", 13);
        p.modeloBalanca = b.Texto(QStringLiteral("modelo")).trimmed();
        p.portaBalanca = b.Texto(QStringLiteral("porta")).trimmed();
        p.baudBalanca = inteiro("baud", 1);
        p.dadosBalanca = inteiro("data", 1);
        p.leiturasBalanca = inteiro("numero_leitura", 3);
        p.converterKgUn = b.Logico(QStringLiteral("converter_kg_un"));
    }
    return p;
}

// Touches no table: the station is held by Abrir and the settings are read by IniciarVenda, so
// both come after construction.
VendaAberta::VendaAberta(QSqlDatabase db, int estacao) : db_(db), t_(estacao)
{
    // The reader captures this and looks at par_ when it is called, so it follows the settings of
    // the latest IniciarVenda, though par_ still holds its defaults now. The owner may put another
    // function in its place.
    lerPeso = [this](bool& convertido) {
        return funcoes::LerPesoBalanca(par_.modeloBalanca, par_.portaBalanca, par_.baudBalanca, par_.dadosBalanca,
                                       par_.leiturasBalanca, convertido, QString(), par_.casasQtd,
                                       par_.converterKgUn);
    };
}

// Undoes what the object holds on the station: the session restoration, when one was registered,
// and then the reservation.
VendaAberta::~VendaAberta()
{
    if (restauracao_) funcoes::RemoverRestauracaoSessao(restauracao_);
    if (reservada_) {
        // A destructor that lets an exception out ends the program, so a failed release, for
        // instance on a lost connection, is swallowed here.
        try {
            UFuncoesVendas::LiberarEstacao(t_.estacao, db_);
        } catch (...) {
            // The session's end releases it too.
        }
    }
}

// The tables are emptied first and the memory only once that worked, so after a failure the screen
// still shows the sale that may remain in the tables. No deletion is logged here, unlike in
// AbandonarVenda.
bool VendaAberta::LimparVenda()
{
    try {
        UFuncoesVendas::LimparTabelasTMP(t_, db_);
    } catch (const Exception& e) {
        interlocutor().erro(QStringLiteral("Não foi possível limpar tabelas temporárias, erro: ") + e.Message());
        return false;
    }
    esvaziar();
    return true;
}

// The deletion log, the emptied tables and the record of the release are committed together, so a
// failure does not leave items logged as deleted while the sale goes on. The rows in memory are
// what gets logged, so they are dropped after the transaction has ended.
bool VendaAberta::AbandonarVenda()
{
    try {
        // a commit whose answer was lost is found done by the sale's header being gone
        funcoes::EmTransacaoConferida(
            db_,
            [&] {
                // A row with product code 0 is an entry that never received its product, so there
                // is no deletion to log for it.
                for (const ItemAberto& it : itens_)
                    if (it.codigoProduto != 0) registrarExclusao(it);
                UFuncoesVendas::LimparTabelasTMP(t_, db_);
                UFuncoesUsuarios::RegistrarLiberacao(db_, QStringLiteral("Inclusão de Vendas"));
            },
            [&] { return vendaLimpa(); });
    } catch (const Exception& e) {
        interlocutor().erro(QStringLiteral("Não foi possível limpar tabelas temporárias, erro: ") + e.Message());
        return false;
    } catch (const std::exception& e) {
        // Errors outside the Exception family carry their text in what(), read here as UTF-8 so
        // that accents survive; both handlers leave the sale in memory untouched.
        interlocutor().erro(QStringLiteral("Não foi possível limpar tabelas temporárias, erro: ") +
                            QString::fromUtf8(e.what()));
        return false;
    }
    esvaziar();
    return true;
}

// Resets the memory only; callers clear the tables beforehand. The settings in par_ stay, and
// mudou tells the screen at the end, when the state is consistent again.
void VendaAberta::esvaziar()
{
    itens_.clear();
    grade_.clear();
    lote_.clear();
    servicos_.clear();
    cab_ = CabecalhoAberto();
    // An empty signature matches no real one, because GravarCabecalho joins 22 values with
    // separators, so the next header is certain to be written.
    cabGravado_.clear();
    puxadasPendentes_.clear();  // their rows went with the tables
    recuperada_ = false;
    mudou();
}

// Settings come first, then the stored rows, then the choice between taking the sale up and
// starting anew. True means a sale was taken up. False means a new sale, or that the old one could
// not be removed, in which case no new header is written.
bool VendaAberta::IniciarVenda(bool avisar)
{
    par_ = LerParametrosVendaTela(db_);
    recuperada_ = false;
    // Customer -1 matches no real code, so the debt picture is read again for this sale, under the
    // thresholds just loaded.
    faceLida_ = {-1, 0};
    // Has to run before carregar, or rows of a pull that failed midway would be loaded as part of
    // the sale.
    retirarPuxadasPendentes();
    carregar();
    // Rows without a product are left-overs of an entry never finished.
    const auto vazio = std::remove_if(itens_.begin(), itens_.end(), [](const ItemAberto& i) { return i.codigoProduto == 0; });
    // The rows leave the table before they leave memory. Since this comes before guardada is
    // worked out, a station holding nothing but such left-overs counts as having no kept sale and
    // the cashier is not asked about one.
    if (vazio != itens_.end()) {
        Q(db_, QStringLiteral("DELETE FROM ") + t_.vendas2 + QStringLiteral(" WHERE codigo_produto IS NULL"));
        itens_.erase(vazio, itens_.end());
    }
    const bool guardada = !itens_.empty() || !servicos_.empty();
    // A sale a table, a room or a web order opened holds copies of that origin's lines, which stay
    // there until the sale made from its own window settles them: taken up here as an ordinary sale,
    // it would be paid while the origin still holds its lines, to be paid again. It is dropped (its
    // trace kept) and the origin left as it is, to be opened again.
    const int origem = guardada && avisar && !descartarGuardada_ && !tomarDuplicada_ ? origemGuardada() : 0;
    // This branch leaves recuperada_ false and skips the question, so the sale goes on to
    // descartarPendente below. A duplicated sale or a drop already released by a manager has
    // origem 0 and does not get this message.
    if (origem > 0)
        interlocutor().alerta(QStringLiteral("A venda em aberto nesta estação veio da mesa, do apartamento ou do pedido "
                                             "web nº %1, que continua com os seus itens: ela foi descartada. Para "
                                             "finalizá-la, abra de novo a mesa, o apartamento ou o pedido.")
                                  .arg(origem));
    else if (guardada &&
             (tomarDuplicada_ ||
              (avisar && !descartarGuardada_ &&
               interlocutor().pergunta(QStringLiteral("Existe uma venda anterior não finalizada, deseja tentar recuperá-la?")))))
        recuperada_ = true;
    // Both requests serve a single start, so they are cleared whichever way the decision went;
    // left set, they would decide the next sale too.
    descartarGuardada_ = false;
    tomarDuplicada_ = false;
    if (recuperada_) {
        // The columns are read below by position, not by name: desconto_porc is l[28] although
        // desconto is l[8], and the credit subquery is l[27]. Adding new columns at the end keeps
        // the existing indexes right.
        const auto h = Q(db_, QStringLiteral("SELECT emissao, tipo, np, COALESCE(codigo_cliente, 0), nome_cliente, "
                                             "COALESCE(codigo_vendedor, 0), nome_vendedor, obs1, COALESCE(desconto, 0), "
                                             "cpf_cnpj_cliente, obs2, obs3, obs4, placa, km, modelo, frota, "
                                             "COALESCE(codigo_veiculo, 0), COALESCE(codigo_mecanico, 0), nome_mecanico, "
                                             "COALESCE(documento, 0), COALESCE(codigo_medico, 0), nome_medico, "
                                             "COALESCE(crm_medico, 0), uf_medico, data_prescricao, complemento, (SELECT "
                                             "COALESCE(c.credito_compra, 0) FROM clientes c WHERE c.codigo = "
                                             "h.codigo_cliente), COALESCE(desconto_porc, 0), COALESCE(adiantamento, 0), "
                                             "versoes_puxadas FROM ") +
                                  t_.vendas1 + QStringLiteral(" h WHERE numero = 0"));
        // Rows can be there without a header; a new header is then created and the rows are kept
        // and go through their rule below like those of any sale taken up.
        if (h.vazio()) {
            novoCabecalho();
        } else {
            const auto& l = h.linhas[0];
            // The first ten characters are the ISO date, so a time part stored after it does not
            // make the parse fail.
            cab_.emissao = QDate::fromString(TxtAberto(l[0]).left(10), Qt::ISODate);
            cab_.tipo = TxtAberto(l[1]).isEmpty() ? par_.iniciarVendaTipo : TxtAberto(l[1]);
            cab_.np = TxtAberto(l[2]).isEmpty() ? QStringLiteral("P") : TxtAberto(l[2]);
            cab_.codigoCliente = TxtAberto(l[3]).toInt();
            cab_.nomeCliente = TxtAberto(l[4]);
            cab_.codigoVendedor = TxtAberto(l[5]).toInt();
            cab_.nomeVendedor = TxtAberto(l[6]);
            cab_.obs1 = TxtAberto(l[7]);
            cab_.totais.desconto = MoedaLida(l[8]);
            cab_.totais.descontoPorc = DecLido(l[28]);
            cab_.cpfCnpj = TxtAberto(l[9]);
            cab_.obs2 = TxtAberto(l[10]);
            cab_.obs3 = TxtAberto(l[11]);
            cab_.obs4 = TxtAberto(l[12]);
            cab_.placa = TxtAberto(l[13]);
            cab_.km = TxtAberto(l[14]);
            cab_.modelo = TxtAberto(l[15]);
            cab_.frota = TxtAberto(l[16]);
            cab_.codigoVeiculo = TxtAberto(l[17]).toInt();
            cab_.codigoMecanico = TxtAberto(l[18]).toInt();
            cab_.nomeMecanico = TxtAberto(l[19]);
            cab_.documento = TxtAberto(l[20]).toInt();
            cab_.codigoMedico = TxtAberto(l[21]).toInt();
            cab_.nomeMedico = TxtAberto(l[22]);
            cab_.crmMedico = TxtAberto(l[23]).toInt();
            cab_.ufCrm = TxtAberto(l[24]);
            cab_.dataPrescricao = QDate::fromString(TxtAberto(l[25]).left(10), Qt::ISODate);
            cab_.complemento = TxtAberto(l[26]);
            // what the pulls took off the sale (the orders' advances) and the origins as they read them
            cab_.adiantamento = MoedaLida(l[29]);
            LerVersoes(TxtAberto(l[30]), cab_);
            // the customer's store credit is the customer's, not the sale's: read again as a customer
            // chosen now would be
            cab_.creditoCompra = MoedaLida(l[27]);
            // The person type of a sale taken up follows its document's digits.
            const qsizetype digitos = QString(cab_.cpfCnpj).remove(QRegularExpression(QStringLiteral("[^0-9]"))).size();
            // A CNPJ has 14 digits and a CPF 11, so 14 gives 'J' and 11 gives 'F'. The lower
            // bounds allow for lost leading zeros, and with 8 digits or fewer pessoa stays as it
            // was.
            if (digitos >= 12) cab_.pessoa = QStringLiteral("J");
            else if (digitos >= 9) cab_.pessoa = QStringLiteral("F");
            // A lone "?" cannot equal a joined signature, so GravarCabecalho is bound to write
            // even if the values match the stored ones.
            cabGravado_ = QStringLiteral("?");  // rewritten with the recomputed totals below
            // The sale now belongs to the cash register that took it up, which may differ from the
            // one that started it; GravarCabecalho does not write this column.
            Q(db_, QStringLiteral("UPDATE ") + t_.vendas1 + QStringLiteral(" SET numero_caixa = $1 WHERE numero = 0"),
              {QString::number(UFuncoesCaixa::vNumeroCaixa)});
        }
        // Every row goes through its rule again; only the ones that change are written.
        recuperando_ = true;
        for (ItemAberto& it : itens_) {
            // A row the programme pre-authorised keeps the total its authorisation gave it.
            if (it.autorizacao.startsWith(QStringLiteral("Pré"))) continue;
            // The highest item number is worked out again on each pass, so a number the rule gives
            // to one row is taken into account for the next.
            const ResultadoPost r = RegraPostItem(it.linha, par_.linha, {maiorNumItem(), true, false});
            // These are the values compared to decide on a write. The line in memory is replaced
            // either way, so a difference outside these five fields stays in memory without
            // reaching the table here.
            const bool igual = r.linha.numItem == it.linha.numItem && r.linha.valorTotal == it.linha.valorTotal &&
                               r.linha.valorUn == it.linha.valorUn && r.linha.desconto == it.linha.desconto &&
                               r.linha.descontoPorc == it.linha.descontoPorc;
            it.linha = r.linha;
            if (!igual) gravarItem(it);
        }
        recuperando_ = false;
        // The totals must be computed before GravarCabecalho, which writes whatever cab_.totais
        // holds at that moment.
        totalizar();
        GravarCabecalho();
    } else {
        // A new sale starts on empty tables (whatever an earlier one left); a pending sale dropped
        // here leaves its trace, as an abandoned one does.
        if (!itens_.empty() || !servicos_.empty() ? !descartarPendente() : !LimparVenda()) return false;
        // Reached with the tables emptied, which matters because this inserts a header numbered 0
        // and later reads and updates find the open sale by that number.
        novoCabecalho();
    }
    mudou();
    return recuperada_;
}

// The origin is stored as text, so it is trimmed and converted: ' 12 ' gives 12. A missing header,
// a null, a blank or a text that is not a number gives 0, meaning an ordinary counter sale.
int VendaAberta::origemGuardada() const
{
    const auto r = Q(db_, QStringLiteral("SELECT COALESCE(NULLIF(TRIM(numero_mesa), ''), '0') FROM ") + t_.vendas1 +
                              QStringLiteral(" WHERE numero = 0 LIMIT 1"));
    return r.vazio() ? 0 : TxtAberto(r.linhas[0][0]).toInt();
}

// With a seller already in the header the answer is false without a query. Otherwise one
// registered seller is enough to make it false, and an empty answer from the database counts as
// false too.
bool VendaAberta::VendedorDispensado() const
{
    if (cab_.codigoVendedor > 0) return false;
    const auto r = Q(db_, QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM vendedores)"));
    return !r.vazio() && SimLido(r.linhas[0][0]);
}

// Builds the header in memory, inserts its row and writes it once more with the totals. A default
// seller or customer that cannot be found stays 0 and is stored as null, so the sale still starts.
void VendaAberta::novoCabecalho()
{
    cab_ = CabecalhoAberto();
    cab_.emissao = UFuncoesCaixa::RelogioNegocio::Hoje();
    cab_.tipo = par_.iniciarVendaTipo;
    cab_.np = ModoFiscalDaNovaVenda(vSAT, vNFCe, par_.iniciarPedido);
    int vendedor = 0;
    // The seller of the open cash register wins over the station's default. A default of 0 does
    // not end the search: it falls through to the logged user's seller.
    if (UFuncoesCaixa::vCodigoVendedorCaixa >= 1) vendedor = UFuncoesCaixa::vCodigoVendedorCaixa;
    else if (par_.iniciarCodigoVendedor) vendedor = par_.codigoVendedor;
    // No seller set for the station: the one linked to the logged user, as the cash opening takes it
    // (a walk-in sale needs no seller typed where the user sells alone).
    if (vendedor <= 0 && UFuncoesCaixa::Host().UsuarioId() > 0) {
        const auto v = Q(db_, QStringLiteral("SELECT codigo FROM vendedores WHERE ucuserid = $1::integer ORDER BY codigo LIMIT 1"),
                         {QString::number(UFuncoesCaixa::Host().UsuarioId())});
        if (!v.vazio()) vendedor = TxtAberto(v.linhas[0][0]).toInt();
    }
    // A configured code of 0 or less counts as no default and leads to the CONSUMIDOR search,
    // where the lowest code wins if several customers bear that name.
    int cliente = par_.iniciarCodigoCliente ? par_.codigoCliente : 0;
    // No customer set for the station: the walk-in customer, the one registered as CONSUMIDOR (a cash
    // sale needs no customer typed; a credit sale to it stays refused).
    if (cliente <= 0) {
        const auto c = Q(db_, QStringLiteral("SELECT codigo FROM clientes WHERE upper(trim(nome)) = 'CONSUMIDOR' ORDER BY "
                                             "codigo LIMIT 1"));
        if (!c.vazio()) cliente = TxtAberto(c.linhas[0][0]).toInt();
    }
    // The names of the default customer and seller, in one round trip.
    const auto nomes = Q(db_, QStringLiteral("SELECT (SELECT nome FROM clientes WHERE codigo = $1::integer), "
                                             "(SELECT nome FROM vendedores WHERE codigo = $2::integer)"),
                         {QString::number(cliente), QString::number(vendedor)});
    cab_.codigoCliente = cliente;
    cab_.codigoVendedor = vendedor;
    // A query of two subselects returns one row even when a code does not exist, the name then
    // being null; a code of 0 gets an empty name without looking at the answer.
    if (!nomes.vazio()) {
        cab_.nomeCliente = cliente > 0 ? TxtAberto(nomes.linhas[0][0]) : QString();
        cab_.nomeVendedor = vendedor > 0 ? TxtAberto(nomes.linhas[0][1]) : QString();
    }
    Q(db_,
      QStringLiteral("INSERT INTO ") + t_.vendas1 +
          QStringLiteral(" (numero, numero_cfe, documento, nome_usuario, lancado, numero_caixa, estacao, turno, np, "
                         "emissao, tipo, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, sub_total, total, "
                         "desconto, desconto_porc) VALUES (0, 0, 0, $1, 'N', $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, "
                         "0, 0, 0, 0)"),
      {TextoOuNulo(UFuncoesCaixa::Host().UsuarioNome()), QString::number(UFuncoesCaixa::vNumeroCaixa),
       QString::number(t_.estacao), QString::number(UFuncoesCaixa::vTurno), cab_.np,
       cab_.emissao.toString(Qt::ISODate), cab_.tipo, InteiroOuNulo(cliente), TextoOuNulo(cab_.nomeCliente),
       InteiroOuNulo(vendedor), TextoOuNulo(cab_.nomeVendedor)});
    // The INSERT sets part of the columns GravarCabecalho handles, so the signature is cleared to
    // force a full write. The totals are computed first because a sale taken up without its header
    // already has rows.
    cabGravado_.clear();
    totalizar();
    GravarCabecalho();
}

// Not the whole of cab_ is written: obs2 to obs4, the vehicle, the mechanic and the advance are
// absent from this UPDATE, so changing just one of those writes nothing here. A value added to the
// list needs its column in the SQL as well.
void VendaAberta::GravarCabecalho()
{
    const CabecalhoTotais& t = cab_.totais;
    // The order is that of the parameters: the first value is $1 (tipo) and the last is $22
    // (versoes_puxadas). Some texts are cut before they are sent, such as the document at 20
    // characters and the doctor's name at 45.
    const std::vector<Valor> v = {cab_.tipo,
                                  cab_.np,
                                  InteiroOuNulo(cab_.codigoCliente),
                                  TextoOuNulo(cab_.nomeCliente),
                                  InteiroOuNulo(cab_.codigoVendedor),
                                  TextoOuNulo(cab_.nomeVendedor),
                                  MoedaAberta(t.subTotal),
                                  MoedaAberta(t.total),
                                  MoedaAberta(t.desconto),
                                  DecAberto(t.descontoPorc),
                                  MoedaAberta(t.subtotalDatasus),
                                  MoedaAberta(t.totalDatasus),
                                  TextoOuNulo(cab_.obs1),
                                  TextoOuNulo(cab_.cpfCnpj.left(20)),
                                  cab_.emissao.isValid() ? Valor(cab_.emissao.toString(Qt::ISODate)) : Valor(),
                                  QString::number(cab_.documento),
                                  InteiroOuNulo(cab_.codigoMedico),
                                  TextoOuNulo(cab_.nomeMedico.left(45)),
                                  InteiroOuNulo(cab_.crmMedico),
                                  TextoOuNulo(cab_.ufCrm.left(2)),
                                  cab_.dataPrescricao.isValid() ? Valor(cab_.dataPrescricao.toString(Qt::ISODate))
                                                                : Valor(),
                                  TextoOuNulo(TextoVersoes(cab_))};
    QStringList assinatura;
    // A null gets a mark of its own, so a field going from null to an empty text still counts as a
    // change.
    for (const Valor& x : v) assinatura << (x ? *x : QStringLiteral("\x01"));
    // The separator keeps neighbouring values apart: without it "1" followed by "23" would look
    // the same as "12" followed by "3", and a real change would be skipped.
    const QString s = assinatura.join(QChar(0x1f));
    if (s == cabGravado_) return;
    // An invalid emission date is sent as null and COALESCE then keeps the date already stored,
    // whereas a null in the other columns overwrites them.
    Q(db_,
      QStringLiteral("UPDATE ") + t_.vendas1 +
          QStringLiteral(" SET tipo = $1, np = $2, codigo_cliente = $3, nome_cliente = $4, codigo_vendedor = $5, "
                         "nome_vendedor = $6, sub_total = $7, total = $8, desconto = $9, desconto_porc = $10, "
                         "subtotal_datasus = $11, total_datasus = $12, obs1 = $13, cpf_cnpj_cliente = $14, "
                         "emissao = COALESCE($15::date, emissao), documento = $16, codigo_medico = $17, nome_medico = "
                         "$18, crm_medico = $19, uf_medico = $20, data_prescricao = $21, versoes_puxadas = $22 WHERE "
                         "numero = 0"),
      v);
    // Remembered after the UPDATE has returned: if it throws, the old signature stays and the next
    // call tries the write again.
    cabGravado_ = s;
}

// From any mode other than 'P', 'C' included, the switch goes back to 'P'. From 'P' it goes to 'S'
// or 'N', SAT winning if both are on; with neither on it stays 'P'. Activity 5 leaves before
// anything changes.
void VendaAberta::AlterarTipoLancamento(bool sat, bool nfce)
{
    if (par_.ramoAtividade == 5) return;
    if (cab_.np != QLatin1String("P")) cab_.np = QStringLiteral("P");
    else if (sat) cab_.np = QStringLiteral("S");
    else if (nfce) cab_.np = QStringLiteral("N");
    GravarCabecalho();
    mudou();
}

// SAT is tested first, so a station with both flags is offered 'P' and 'S' but not 'N'. The
// activity matters under SAT alone, where 5 starts in 'S' and the others in 'P'.
OpcoesModoFiscal OpcoesDoModoFiscal(bool sat, bool nfce, int ramoAtividade)
{
    if (sat) return {{QStringLiteral("P"), QStringLiteral("S")}, ramoAtividade == 5 ? QStringLiteral("S") : QStringLiteral("P")};
    if (nfce) return {{QStringLiteral("P"), QStringLiteral("N")}, QStringLiteral("N")};
    return {{QStringLiteral("C"), QStringLiteral("P"), QStringLiteral("S"), QStringLiteral("N")}, QStringLiteral("P")};
}

// Looks in the posted sales (vendas1), not in the station's work table. A number not found, a null
// or any mark other than 'S' gives false; case and surrounding spaces are ignored.
bool VendaSegueLancada(QSqlDatabase db, int numero)
{
    const auto r = Q(db, QStringLiteral("SELECT lancado FROM vendas1 WHERE numero = $1::integer"), {QString::number(numero)});
    return !r.vazio() && r.linhas[0][0].value_or(QString()).trimmed().toUpper() == QLatin1String("S");
}

// iniciarPedido overrides both flags: SAT on gives 'S', but SAT on with iniciarPedido gives 'P'.
// With both emitters on and iniciarPedido off, SAT wins.
QString ModoFiscalDaNovaVenda(bool sat, bool nfce, bool iniciarPedido)
{
    if (sat && !iniciarPedido) return QStringLiteral("S");
    if (nfce && !iniciarPedido) return QStringLiteral("N");
    return QStringLiteral("P");
}

// No value, as opposed to an empty text, lets the caller tell "leave the label" from "blank it";
// an unknown mode is treated like 'C'.
std::optional<QString> RotuloModoFiscal(const QString& np)
{
    if (np == QLatin1String("P")) return QStringLiteral("Modo não fiscal");
    if (np == QLatin1String("S")) return QStringLiteral("Modo SAT");
    if (np == QLatin1String("N")) return QStringLiteral("Modo NFCe");
    return std::nullopt;
}

// A mode the station does not offer is ignored without a message: with SAT on, 'N' changes
// nothing. Choosing the current mode also returns early, with no write and no call to mudou.
void VendaAberta::DefinirModoFiscal(const QString& np)
{
    if (!OpcoesDoModoFiscal(vSAT, vNFCe, par_.ramoAtividade).opcoes.contains(np) || np == cab_.np) return;
    cab_.np = np;
    GravarCabecalho();
    mudou();
}

// Ignored where the station does not let the date change. An invalid date becomes today by the
// business clock, the same source novoCabecalho uses, so the header in memory holds a real date.
void VendaAberta::DefinirEmissao(const QDate& data)
{
    if (!par_.permiteAlterarData) return;
    cab_.emissao = data.isValid() ? data : UFuncoesCaixa::RelogioNegocio::Hoje();
    GravarCabecalho();
    mudou();
}

// A negative code is stored as 0, the value a new header has for no document. The code is not
// looked up here, so the caller must pass one that exists.
void VendaAberta::EscolherDocumento(int codigo)
{
    cab_.documento = std::max(codigo, 0);
    GravarCabecalho();
    mudou();
}

}  // namespace TelaVenda
