// The sale screen's layout by business type and parameters: which panels, columns and entries each
// combination shows, with the compact layout's 1280-pixel rule.
#include "sales/screen/layout_tela.h"

#include <gtest/gtest.h>

#include <functional>

using TelaVenda::AlvoLayout;
using TelaVenda::EntradaLayout;
using TelaVenda::Layout;

namespace {

// Feeds business types, parameters and window widths to TelaVenda::DesenharTela and checks which
// panels, columns, menu entries and pages the resulting layout shows. The first test is a table:
// each case alters a default input, lists keys such as "Coluna:Custo" with the expected
// visibility, and may add checks on captions and flags. visivelLayout turns a key into the kind
// and name the layout is asked for. The second test holds the compact layout to both sides of its
// width limit.
struct CasoLayout {
    const char* nome;
    // Changes a default EntradaLayout in place. An empty body stands for the plain defaults, as in
    // the first case.
    std::function<void(EntradaLayout&)> entrada;
    std::vector<std::pair<QString, bool>> visiveis;  // "Painel:X" -> shown
    // Further checks on captions, column names and flags, which visible or hidden cannot express.
    // It may be left empty.
    std::function<void(const Layout&)> confere;
};

// Splits the key at its first colon: "Coluna:QTD CPR." asks for the column "QTD CPR.". Everything
// after that colon belongs to the name, further colons included. A prefix other than Painel,
// Coluna or Menu is taken as a page.
bool visivelLayout(const Layout& l, const QString& chave)
{
    const QString alvo = chave.section(QLatin1Char(':'), 0, 0), nome = chave.section(QLatin1Char(':'), 1);
    const AlvoLayout a = alvo == QLatin1String("Painel")  ? AlvoLayout::Painel
                         : alvo == QLatin1String("Coluna") ? AlvoLayout::Coluna
                         : alvo == QLatin1String("Menu")   ? AlvoLayout::Menu
                                                           : AlvoLayout::Pagina;
    return l.visivel(a, nome);
}

TEST(LayoutTela, RamoEParametros)
{
    // Keys are read as UTF-8 because some hold accents, such as "Coluna:AUTORIZAÇÃO", and must
    // match the layout's names exactly.
    const auto P = [](const char* s) { return QString::fromUtf8(s); };
    // A case checks only the keys it lists; what happens to the others stays open. Hidden entries
    // are listed along with shown ones, so that a layout showing everything would fail.
    const CasoLayout casos[] = {
        {"comércio",
         [](EntradaLayout&) {},
         {{P("Coluna:Custo"), true}, {P("Coluna:Perfil"), true}, {P("Painel:PanelFarmacia"), false},
          {P("Menu:PuxarOrcamentos"), true}, {P("Menu:SolicitaoFarmciaPopular1"), false},
          {P("Painel:PanelInformacoesVeiculo"), false}, {P("Coluna:QTD CPR."), false}, {P("Coluna:Desc.UN"), false},
          {P("Painel:PesquisaDocumento"), false}, {P("Pagina:Servicos"), true}},
         [](const Layout& l) { EXPECT_TRUE(l.abasVisiveis); }},
        {"farmácia",
         [](EntradaLayout& e) { e.ramoAtividade = 4; },
         {{P("Painel:PanelFarmacia"), true}, {P("Painel:GbSubTotalDataSus"), true}, {P("Coluna:QTD CPR."), true},
          {P("Coluna:AUTORIZAÇÃO"), true}, {P("Menu:PuxarCondicionais"), false}, {P("Menu:PuxarOrdensdeServicos"), false},
          {P("Menu:SolicitaoFarmciaPopular1"), false}, {P("Painel:PanelInformacoesVeiculo"), false}},
         [](const Layout& l) { EXPECT_FALSE(l.abasVisiveis); }},
        {"posto sem mecânico",
         [](EntradaLayout& e) { e.ramoAtividade = 5; },
         {{P("Painel:PanelInformacoesVeiculo"), true}, {P("Painel:Modelo"), false}, {P("Painel:PesquisaPlaca"), false},
          {P("Menu:PMConsultaSPC"), false}, {P("Menu:PMConsultarlimite"), false}, {P("Menu:PuxarOrcamentos"), false}},
         [](const Layout& l) { EXPECT_EQ(l.colunaComplemento, QStringLiteral("complemento")); }},
        {"mecânico",
         [](EntradaLayout& e) { e.incluirMecanico = true; },
         {{P("Painel:PanelInformacoesVeiculo"), true}, {P("Painel:GBMecanico"), true}, {P("Painel:Modelo"), true}},
         [](const Layout& l) {
             // With a mechanic the complement field takes the caption "Frota" and also reads
             // another column, frota, while the fuel station case above keeps complemento. Caption
             // and column have to change together.
             EXPECT_EQ(l.legendaMecanico, QStringLiteral("Informações mecânico"));
             EXPECT_EQ(l.legendaComplemento, QStringLiteral("Frota"));
             EXPECT_EQ(l.colunaComplemento, QStringLiteral("frota"));
         }},
        {"eletricista",
         [](EntradaLayout& e) { e.incluirEletricista = true; },
         {{P("Painel:PanelInformacoesVeiculo"), true}, {P("Painel:GBMecanico"), true}, {P("Painel:GBVeiculos"), false}},
         [](const Layout& l) { EXPECT_EQ(l.legendaMecanico, QStringLiteral("Informações eletricista")); }},
        {"sem impostos, custo, serviços e botões",
         [](EntradaLayout& e) {
             // Several switches are turned off at once, and each expected entry that disappears
             // was visible in the default case. PesquisaDocumento goes the other way: hidden by
             // default, shown here.
             e.mostrarCamposImpostos = false;
             e.campoCusto = false;
             e.trabalharComServicos = false;
             e.exibirBotoesOrOs = false;
             e.ramoAtividade = 2;
         },
         {{P("Coluna:Perfil"), false}, {P("Coluna:CFOP"), false}, {P("Coluna:NCM"), false}, {P("Coluna:Custo"), false},
          {P("Pagina:Servicos"), false}, {P("Menu:PuxarOrcamentos"), false}, {P("Painel:PesquisaDocumento"), true}},
         {}},
        {"desconto em porcentagem",
         [](EntradaLayout& e) {
             // The default case hides the column "Desc.UN"; here it is shown, and the percentage
             // start decides both its caption and the field behind it. Letting the screen
             // calculate the quantity goes with a total the user can edit.
             e.mostraDescontoProduto = true;
             e.iniciarDescontoPorc = true;
             e.calculaQtd = true;
         },
         {{P("Coluna:Desc.UN"), true}},
         [](const Layout& l) {
             EXPECT_EQ(l.legendaDesconto, QStringLiteral("% Desc."));
             EXPECT_EQ(l.colunaDesconto, QStringLiteral("desconto_porc"));
             EXPECT_TRUE(l.totalEditavel);
         }},
    };
    for (const CasoLayout& c : casos) {
        // Each case begins with a fresh input, so the changes of one never reach the next.
        EntradaLayout e;
        c.entrada(e);
        const Layout l = TelaVenda::DesenharTela(e);
        for (const auto& [chave, visivel] : c.visiveis)
            EXPECT_EQ(visivelLayout(l, chave), visivel) << c.nome << ": " << chave.toStdString();
        // Calling an empty std::function throws std::bad_function_call, and one case has no
        // further checks.
        if (c.confere) c.confere(l);
    }
}

TEST(LayoutTela, CompactoComAs1280ColunasDaJanela)
{
    // The two widths are neighbours around the limit: at 1279 the logo, banners and product image
    // are gone, at 1280 they are there. The remaining checks hold for both.
    for (const int largura : {1279, 1280}) {
        EntradaLayout e;
        e.modoPdv = true;
        e.larguraJanela = largura;
        const Layout l = TelaVenda::DesenharTela(e);
        EXPECT_TRUE(l.compacto);
        EXPECT_EQ(l.logoEBanners, largura >= 1280) << largura;
        EXPECT_EQ(l.imagemProduto, largura >= 1280) << largura;
        EXPECT_FALSE(l.abasVisiveis);
        // Goes through the full list of item columns and counts the visible ones. The count of
        // one, with the combined column found visible below, proves that no separate column is
        // left beside it.
        int colunas = 0;
        for (const auto& c : TelaVenda::ColunasItens())
            if (l.visivel(AlvoLayout::Coluna, QString::fromUtf8(c.legenda))) ++colunas;
        EXPECT_EQ(colunas, 1);
        EXPECT_TRUE(l.visivel(AlvoLayout::Coluna, QStringLiteral("SEQ. | COD. | PRODUTO | VL. UN | QTD. | VL. TOTAL")));
        // The compact screen drops the document panel but keeps the product information, at either
        // width.
        EXPECT_FALSE(l.visivel(AlvoLayout::Painel, QStringLiteral("PanelDocumentoEmissao")));
        EXPECT_TRUE(l.visivel(AlvoLayout::Painel, QStringLiteral("PanelInformacoesProdutos")));
    }
}

}  // namespace
