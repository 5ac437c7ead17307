/*
 * Turns station parameters and the business type into a description of what the sale screen shows.
 * LerEntradaLayout reads the database into a plain EntradaLayout, and DesenharTela works from that
 * alone, so a layout can be computed without a connection. The result is mainly a set of hidden
 * keys built by ChaveLayout; the rule table fills it, the compact layout then overrides its
 * columns, and visivel answers from it. Captions, edit flags and picture flags are set beside the
 * set. The picture readers at the end are separate queries that the layout does not depend on.
 */
#include "sales/screen/layout_tela.h"

#include "cash/contexto_caixa.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace TelaVenda {

namespace {

// Builds the key shared by the rules and the lookups, such as "Coluna:Custo". The target prefix
// keeps equal names of different kinds apart, and the name is matched exactly, including case and
// accents.
QString ChaveLayout(AlvoLayout a, const QString& nome)
{
    // Indexed by the numeric value of AlvoLayout, so the order here must follow the enum's; a new
    // enumerator needs its entry at the same position.
    static const char* const kAlvos[] = {"Painel", "Coluna", "Menu", "Pagina"};
    return QString::fromLatin1(kAlvos[int(a)]) + QLatin1Char(':') + nome;
}

// One rule: when it applies, what it makes visible or hidden.
struct RegraLayout {
    // A plain function pointer: a lambda in the table cannot capture, so a condition depends on
    // nothing but the EntradaLayout it is given.
    bool (*quando)(const EntradaLayout&);
    AlvoLayout alvo;
    // UTF-8 text, decoded as such when the key is built; for a column it must equal the caption in
    // ColunasItens.
    const char* nome;
    // True only takes the key out of the hidden set, so such a row matters only when an earlier
    // row hid the same target.
    bool visivel;
};

bool Sempre(const EntradaLayout&) { return true; }
bool Farmacia(const EntradaLayout& e) { return e.ramoAtividade == 4; }
bool Posto(const EntradaLayout& e) { return e.ramoAtividade == 5; }
// The pharmacy and the fuel station lose the pull entries even with exibirBotoesOrOs on; elsewhere
// that parameter alone decides.
bool SemPuxar(const EntradaLayout& e) { return e.ramoAtividade == 4 || e.ramoAtividade == 5 || !e.exibirBotoesOrOs; }

// Applied in order; a later row wins over an earlier one for the same target. The full layout
// shows everything; the columns a segment needs are hidden first and shown by its rows.
const RegraLayout kRegrasLayout[] = {
    {Sempre, AlvoLayout::Menu, "SolicitaoFarmciaPopular1", false},
    {Sempre, AlvoLayout::Painel, "PanelInformacoesVeiculo", false},
    {Sempre, AlvoLayout::Painel, "PanelFarmacia", false},
    {Sempre, AlvoLayout::Painel, "GbSubTotalDataSus", false},
    {Sempre, AlvoLayout::Coluna, "QTD CPR.", false},
    {Sempre, AlvoLayout::Coluna, "POSOLOGIA", false},
    {Sempre, AlvoLayout::Coluna, "Valor FP.", false},
    {Sempre, AlvoLayout::Coluna, "VALOR PACIENTE", false},
    {Sempre, AlvoLayout::Coluna, "VALOR DATASUS", false},
    {Sempre, AlvoLayout::Coluna, "AUTORIZAÇÃO", false},
    {Sempre, AlvoLayout::Coluna, "SEQ. | COD. | PRODUTO | VL. UN | QTD. | VL. TOTAL", false},
    {[](const EntradaLayout& e) { return !e.mostrarCamposImpostos; }, AlvoLayout::Coluna, "Perfil", false},
    {[](const EntradaLayout& e) { return !e.mostrarCamposImpostos; }, AlvoLayout::Coluna, "CFOP", false},
    {[](const EntradaLayout& e) { return !e.mostrarCamposImpostos; }, AlvoLayout::Coluna, "NCM", false},
    {[](const EntradaLayout& e) { return !e.campoCusto; }, AlvoLayout::Coluna, "Custo", false},
    {[](const EntradaLayout& e) { return !e.trabalharComprimento; }, AlvoLayout::Coluna, "Comprimento", false},
    {[](const EntradaLayout& e) { return !e.trabalharComprimento; }, AlvoLayout::Coluna, "QTD Comp.", false},
    {[](const EntradaLayout& e) { return !e.exibirMl; }, AlvoLayout::Coluna, "% ML", false},
    {[](const EntradaLayout& e) { return !e.utilizarHistorico; }, AlvoLayout::Coluna, "Histórico", false},
    {[](const EntradaLayout& e) { return !e.mostraDescontoProduto; }, AlvoLayout::Coluna, "Desc.UN", false},
    // Pharmacy.
    {Farmacia, AlvoLayout::Painel, "PanelFarmacia", true},
    {Farmacia, AlvoLayout::Painel, "GbSubTotalDataSus", true},
    {Farmacia, AlvoLayout::Coluna, "QTD CPR.", true},
    {Farmacia, AlvoLayout::Coluna, "POSOLOGIA", true},
    {Farmacia, AlvoLayout::Coluna, "Valor FP.", true},
    {Farmacia, AlvoLayout::Coluna, "VALOR PACIENTE", true},
    {Farmacia, AlvoLayout::Coluna, "VALOR DATASUS", true},
    {Farmacia, AlvoLayout::Coluna, "AUTORIZAÇÃO", true},
    // Fuel station.
    {Posto, AlvoLayout::Painel, "PanelInformacoesVeiculo", true},
    {Posto, AlvoLayout::Menu, "PMConsultaSPC", false},
    {[](const EntradaLayout& e) { return !e.exibeBotaoSpc; }, AlvoLayout::Menu, "PMConsultaSPC", false},
    {Posto, AlvoLayout::Menu, "PMConsultarlimite", false},
    // The pulls.
    {SemPuxar, AlvoLayout::Menu, "PuxarCondicionais", false},
    {SemPuxar, AlvoLayout::Menu, "PuxarOrcamentos", false},
    {SemPuxar, AlvoLayout::Menu, "PuxarOrdensdeServicos", false},
    // Vehicle and mechanic.
    {[](const EntradaLayout& e) { return e.incluirMecanico; }, AlvoLayout::Painel, "PanelInformacoesVeiculo", true},
    {[](const EntradaLayout& e) { return !e.incluirMecanico; }, AlvoLayout::Painel, "GBMecanico", false},
    {[](const EntradaLayout& e) { return !e.incluirMecanico; }, AlvoLayout::Painel, "Modelo", false},
    {[](const EntradaLayout& e) { return !e.incluirMecanico; }, AlvoLayout::Painel, "PesquisaPlaca", false},
    {Posto, AlvoLayout::Painel, "Modelo", false},
    {[](const EntradaLayout& e) { return !e.incluirMecanico && e.ramoAtividade != 5 && e.incluirEletricista; },
     AlvoLayout::Painel, "PanelInformacoesVeiculo", true},
    {[](const EntradaLayout& e) { return !e.incluirMecanico && e.ramoAtividade != 5 && e.incluirEletricista; },
     AlvoLayout::Painel, "GBMecanico", true},
    {[](const EntradaLayout& e) { return !e.incluirMecanico && e.ramoAtividade != 5 && e.incluirEletricista; },
     AlvoLayout::Painel, "GBVeiculos", false},
    // Pages and buttons.
    {[](const EntradaLayout& e) { return !e.trabalharComServicos; }, AlvoLayout::Pagina, "Servicos", false},
    {[](const EntradaLayout& e) { return e.ramoAtividade != 2; }, AlvoLayout::Painel, "PesquisaDocumento", false},
    // The compact layout: one description column, no document box, no include and delete buttons.
    {[](const EntradaLayout& e) { return e.modoPdv; }, AlvoLayout::Painel, "PanelDocumentoEmissao", false},
    {[](const EntradaLayout& e) { return e.modoPdv; }, AlvoLayout::Painel, "PanelBotoesIncluirExcluir", false},
    {[](const EntradaLayout& e) { return !e.modoPdv; }, AlvoLayout::Painel, "PanelInformacoesProdutos", false},
};

}  // namespace

// Only hidden targets are recorded, so a name no rule mentions, or a misspelt one, reads as
// visible.
bool Layout::visivel(AlvoLayout alvo, const QString& nome) const { return !ocultos.contains(ChaveLayout(alvo, nome)); }

// Both must be checked because hiding the panel does not hide the group's own key. A fuel station
// without incluirMecanico shows the panel but hides GBMecanico, giving false; business type 1 with
// only the electrician enabled shows both, giving true.
bool MecanicoNaTela(const Layout& l)
{
    return l.visivel(AlvoLayout::Painel, QStringLiteral("PanelInformacoesVeiculo")) &&
           l.visivel(AlvoLayout::Painel, QStringLiteral("GBMecanico"));
}

// The captions double as layout keys: renaming one here without its rule rows leaves those rows
// acting on a column that no longer exists. The one-line description's caption is also repeated in
// DesenharTela. The list is built once and returned by reference.
const std::vector<ColunaItem>& ColunasItens()
{
    static const std::vector<ColunaItem> c = {
        {"Seq.", "num_item"},
        {"Código", "codigo_string"},
        {"Produto", "nome_produto"},
        {"UN", "un"},
        {"Custo", "custo_un"},
        {"Valor UN", "valor_un"},
        {"Comprimento", "comprimento"},
        {"QTD Comp.", "qtd_comprimento"},
        {"QTD", "qtd"},
        {"QTD CPR.", "qtd_comprimidos"},
        {"POSOLOGIA", "qtd_prescrita"},
        {"Valor FP.", "valor_fp"},
        {"VALOR PACIENTE", "valor_paciente"},
        {"VALOR DATASUS", "valor_datasus"},
        {"% ML", "ml"},
        {"Desc.UN", "desconto"},
        {"Valor Total", "valor_total"},
        {"Perfil", "codigo_cfop"},
        {"CFOP", "cfop"},
        {"NCM", "ncm"},
        {"Histórico", "historico"},
        {"AUTORIZAÇÃO", "autorizacao"},
        {"SEQ. | COD. | PRODUTO | VL. UN | QTD. | VL. TOTAL", "descricao_completa_linha"},
    };
    return c;
}

// Starts with nothing hidden, runs the whole rule table, then sets captions and flags, and last
// applies the compact layout, which has to come after the rules to override them.
Layout DesenharTela(const EntradaLayout& e)
{
    Layout l;
    for (const RegraLayout& r : kRegrasLayout) {
        if (!r.quando(e)) continue;
        const QString chave = ChaveLayout(r.alvo, QString::fromUtf8(r.nome));
        // For a pharmacy, "Painel:PanelFarmacia" is inserted by the unconditional row and removed
        // by the pharmacy row, so it ends visible. Removing an absent key or inserting a present
        // one changes nothing.
        if (r.visivel) l.ocultos.remove(chave);
        else l.ocultos.insert(chave);
    }
    // The mechanic takes precedence when both parameters are on. The electrician branch excludes
    // business type 5 just as its rule rows do, so the caption and the panels agree; it keeps the
    // default complement caption and column.
    if (e.incluirMecanico) {
        l.legendaMecanico = QStringLiteral("Informações mecânico");
        l.legendaComplemento = QStringLiteral("Frota");
        l.colunaComplemento = QStringLiteral("frota");
    } else if (e.incluirEletricista && e.ramoAtividade != 5) {
        l.legendaMecanico = QStringLiteral("Informações eletricista");
    }
    // Caption and bound column change together, so the percentage is not edited under the unit
    // discount's heading. The visibility key stays "Desc.UN" whichever caption is used.
    if (e.mostraDescontoProduto && e.iniciarDescontoPorc) {
        l.legendaDesconto = QStringLiteral("% Desc.");
        l.colunaDesconto = QStringLiteral("desconto_porc");
    }
    l.totalEditavel = e.calculaQtd;
    l.emissaoEditavel = e.permiteAlterarData;
    // The pharmacy and the compact layout each hide the tabs on their own.
    l.abasVisiveis = e.ramoAtividade != 4 && !e.modoPdv;
    l.rodapeQtd = e.totalizaQtd;
    l.compacto = e.modoPdv;
    // Hides all the item columns, including those a segment's rules have just shown, then brings
    // back the single description column that the rules hide unconditionally.
    if (e.modoPdv) {
        // Only the one-line description shows; the pictures need a window of 1280 pixels.
        for (const ColunaItem& c : ColunasItens())
            l.ocultos.insert(ChaveLayout(AlvoLayout::Coluna, QString::fromUtf8(c.legenda)));
        l.ocultos.remove(ChaveLayout(AlvoLayout::Coluna, QStringLiteral("SEQ. | COD. | PRODUTO | VL. UN | QTD. | VL. TOTAL")));
        // At 1279 pixels both picture flags are false, at 1280 both are true. mostraImagemProduto
        // is not consulted here; it counts only in the full layout, where logoEBanners keeps its
        // default of false.
        l.logoEBanners = e.larguraJanela >= 1280;
        l.imagemProduto = e.larguraJanela >= 1280;
    } else {
        l.imagemProduto = e.mostraImagemProduto;
    }
    return l;
}

// The parameters use two defaults: naoN treats anything but "N" as yes, so an empty text enables
// the option, while sim needs a positive value. Choosing the wrong helper for a new parameter
// flips what an unfilled one means.
EntradaLayout LerEntradaLayout(QSqlDatabase db, int larguraJanela)
{
    using UFuncoesCaixa::LinhaParametros;
    const LinhaParametros v = LinhaParametros::Ler(QStringLiteral("parametros_venda"), db);
    const LinhaParametros g = LinhaParametros::Ler(QStringLiteral("parametros_gerais_movimento"), db);
    // Trimmed and upper-cased first, so " n " also counts as "N".
    const auto naoN = [&v](const char* c) {
        return v.Texto(QString::fromLatin1(c)).trimmed().toUpper() != QLatin1String("N");
    };
    // Accepts either the letter "S" or a true logical reading of the same column.
    const auto sim = [](const LinhaParametros& l, const char* c) {
        return l.Texto(QString::fromLatin1(c)).trimmed().toUpper() == QLatin1String("S") ||
               l.Logico(QString::fromLatin1(c));
    };
    EntradaLayout e;
    // The business type comes from the cash module's host, not from the parameter rows.
    e.ramoAtividade = UFuncoesCaixa::Host().RamoAtividade();
    e.mostrarCamposImpostos = naoN("mostrar_campos_impostos");
    e.campoCusto = naoN("campo_custo");
    e.trabalharComprimento = sim(g, "trabalhar_comprimento_vendas_orcamentos");
    e.exibirMl = sim(v, "exibir_ml");
    e.utilizarHistorico = sim(v, "utilizar_historico_produto");
    e.permiteAlterarData = sim(v, "permite_alterar_data");
    // Blank means no here, unlike the other naoN parameters: an empty text passes naoN but fails
    // the second test, so the mechanic appears only when the column holds something other than
    // "N".
    e.incluirMecanico = naoN("incluir_mecanico") && !v.Texto(QStringLiteral("incluir_mecanico")).trimmed().isEmpty();
    e.incluirEletricista =
        naoN("incluir_eletricista") && !v.Texto(QStringLiteral("incluir_eletricista")).trimmed().isEmpty();
    // A null keeps the buttons shown; once the column has a value, it must be a yes.
    e.exibirBotoesOrOs = v.Valor(QStringLiteral("exibir_botoes_or_os")).isNull() || sim(v, "exibir_botoes_or_os");
    e.trabalharComServicos = naoN("trabalhar_com_servicos");
    e.calculaQtd = sim(v, "calcula_qtd");
    e.mostraDescontoProduto = sim(v, "mostra_desconto_produto");
    e.iniciarDescontoPorc = sim(v, "iniciar_desconto_porc");
    e.mostraImagemProduto = sim(v, "mostra_imagem_produto");
    e.totalizaQtd = sim(v, "totaliza_qtd_produtos");
    e.modoPdv = sim(v, "modo_pdv");
    const LinhaParametros spc = LinhaParametros::Ler(QStringLiteral("parametros_spc"), db);
    // Only the letter "S" enables this one; the logical reading that sim also accepts is not
    // tried.
    e.exibeBotaoSpc = spc.Texto(QStringLiteral("exibebotaovenda")).trimmed().toUpper() == QLatin1String("S");
    e.larguraJanela = larguraJanela;
    return e;
}

// The row with the lowest loja for the station supplies all four pictures; a picture empty in that
// row is not looked for in another store's.
ImagensTela LerImagensTela(QSqlDatabase db, int estacao)
{
    ImagensTela r;
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT logo_pdv, banner_centro_pdv, banner_fundo_pdv, plano_fundo_pdv FROM "
                                       "parametros_nota WHERE estacao = :pEst ORDER BY loja LIMIT 1"),
                     {{QStringLiteral(":pEst"), estacao}});
    // A station with no row gets four empty pictures.
    if (!q.next()) return r;
    // Values are read by position, so the SELECT order must match these lines; banner_fundo_pdv is
    // the one that fills bannerEsquerdo.
    r.logo = q.value(0).toByteArray();
    r.bannerCentro = q.value(1).toByteArray();
    r.bannerEsquerdo = q.value(2).toByteArray();
    r.planoFundo = q.value(3).toByteArray();
    return r;
}

QByteArray ImagemDoProduto(QSqlDatabase db, qint64 codigo)
{
    // Zero or a negative code returns empty without querying.
    if (codigo <= 0) return {};
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT IMAGEM FROM PRODUTOS WHERE CODIGO = :wCOD and ativo = true limit 1"),
                     {{QStringLiteral(":wCOD"), codigo}});
    // An inactive or unknown product and one with no stored picture all give the same empty
    // result, so the caller cannot tell them apart.
    return q.next() ? q.value(0).toByteArray() : QByteArray();
}

}  // namespace TelaVenda
