#pragma once
// The main menu as data (data/shell/menu.tsv, format in data/shell/README.md) and the rule that shows,
// hides, enables and disables its entries: a pure function of the business segment, the fiscal
// flags, the user's rights and whether forbidden entries are hidden or disabled.

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

namespace shell {

struct LinhaMenu {
    int nivel = 0;
    QString legenda;
    QString componente;
    QStringList classes;
    QString marcas;  // letters of the marks
    bool oculto = false;
    QString atalho;
    QString acao;    // "submenu", "separador", "comando" or empty
    QString dica;
    QString pai;     // component of the parent entry (empty for a top-level one)
    bool marca(QChar m) const { return marcas.contains(m); }
};

struct DireitoExtra {
    QString formulario, componente, legenda, grupo;
};

// The rows of the file; throws with the line on a malformed one.
std::vector<LinhaMenu> LerMenu(const QString& arquivo);
std::vector<DireitoExtra> LerDireitosExtras(const QString& arquivo);
// The folder of the shell's data (the setting "Geral/PastaDadosShell", else the build's data folder).
QString PastaDadosShell();
const std::vector<LinhaMenu>& MenuPrincipal();    // read once from the data folder
const std::vector<DireitoExtra>& DireitosExtras();

struct EstadoItem {
    bool visivel = true;
    bool habilitado = true;
};

struct EntradaVerificaMenus {
    int ramoAtividade = 1;
    bool utilizarSat = false;
    bool utilizarNfce = false;
    bool ocultarProibidos = false;  // PERMISSAO_MENU = "I"
    std::function<bool(const QString& componente)> direito;  // the user's right on an entry
};

struct SaidaVerificaMenus {
    std::map<QString, EstadoItem> itens;     // by component
    std::map<QString, bool> botoes;          // toolbar buttons enabled, by name
    bool avisoSngpc = false;                 // the SNGPC warning bar is shown
};

// The toolbar: button, hint, the entry it runs (empty: its own action).
struct BotaoBarra {
    const char* nome;
    const char* dica;
    const char* item;
};
const std::vector<BotaoBarra>& BotoesBarra();

SaidaVerificaMenus VerificaMenus(const std::vector<LinhaMenu>& menu, const EntradaVerificaMenus& e);

// "Movimentação > Vendas > Inclusão De Vendas": where an entry is, as the menu and the rights tree
// show it.
QString CaminhoDoMenu(const std::vector<LinhaMenu>& menu, const QString& componente);
// What the key of an entry the user may not open says: the right that is missing and where it is
// given.
QString MensagemSemDireito(const std::vector<LinhaMenu>& menu, const QString& componente);

// The installation's business segment (1 commerce, 2 optician, 3 restaurant, 4 pharmacy, 5 fuel
// station, 6 hotel): a setting, default 1.
int RamoAtividade();

}  // namespace shell
