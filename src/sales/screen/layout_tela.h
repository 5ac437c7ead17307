#pragma once
// The sale screen's layout by business type and parameters, as data: each rule row names when it
// applies and what it shows, hides, captions or binds (a panel, an item column, a menu entry, a
// page), applied in order over the screen's full layout. The window only obeys the result.

#include <QByteArray>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <vector>

namespace TelaVenda {

struct EntradaLayout {
    int ramoAtividade = 1;  // 1 commerce, 2 optician, 3 restaurant, 4 pharmacy, 5 fuel station, 6 hotel
    bool mostrarCamposImpostos = true, campoCusto = true, trabalharComprimento = false, exibirMl = false,
         utilizarHistorico = false, permiteAlterarData = false, incluirMecanico = false, incluirEletricista = false,
         exibirBotoesOrOs = true, trabalharComServicos = true, calculaQtd = false, mostraDescontoProduto = false,
         iniciarDescontoPorc = false, mostraImagemProduto = false, totalizaQtd = false, modoPdv = false;
    bool exibeBotaoSpc = false;  // the credit bureau's look-up offered on the sale (its parameters' choice)
    int larguraJanela = 1366;  // the main window's width (the compact layout's pictures need 1280)
};

enum class AlvoLayout { Painel, Coluna, Menu, Pagina };

struct Layout {
    QSet<QString> ocultos;         // "Painel:PanelFarmacia", "Coluna:Custo", "Menu:PuxarOrcamentos", "Pagina:Servicos"
    QString legendaMecanico;       // "Informações mecânico" / "Informações eletricista"
    QString legendaComplemento = QStringLiteral("Complemento");
    QString colunaComplemento = QStringLiteral("complemento");  // the header column the box edits
    QString legendaDesconto = QStringLiteral("Desc.UN");
    QString colunaDesconto = QStringLiteral("desconto");
    bool totalEditavel = false;
    bool emissaoEditavel = false;
    bool abasVisiveis = true;
    bool rodapeQtd = false;
    bool imagemProduto = false;    // the product picture beside the grid (or in the compact panel)
    bool compacto = false;
    bool logoEBanners = false;     // the compact layout's logo and background banner
    bool visivel(AlvoLayout alvo, const QString& nome) const;
};

// The item grid's columns in order (caption, column of the item table).
struct ColunaItem {
    const char* legenda;
    const char* coluna;
};
const std::vector<ColunaItem>& ColunasItens();

Layout DesenharTela(const EntradaLayout& e);
// The mechanic's (or electrician's) code is on screen: its group and the panel that holds it are
// shown. The payment refuses a sale without it then.
bool MecanicoNaTela(const Layout& l);

// The entry from this station's sale and general parameters and the business type.
EntradaLayout LerEntradaLayout(QSqlDatabase db, int larguraJanela);

// The compact layout's pictures, as stored in the station's fiscal parameters (its first store's
// row): the logo, the centre banner, the left banner and the screen's background; empty: none.
struct ImagensTela {
    QByteArray logo, bannerCentro, bannerEsquerdo, planoFundo;
};
ImagensTela LerImagensTela(QSqlDatabase db, int estacao);
// The picture of an active product (empty: none).
QByteArray ImagemDoProduto(QSqlDatabase db, qint64 codigo);

}  // namespace TelaVenda
