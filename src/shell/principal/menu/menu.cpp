/*
 * Reads the main menu and the extra rights from tab-separated data files and works out which
 * entries and toolbar buttons a user gets. MenuPrincipal and DireitosExtras load their files from
 * PastaDadosShell on first use and keep the result for the life of the process. VerificaMenus
 * changes neither the menu nor the program's windows: it returns a state per entry and per button,
 * built in order from the business activity, the document switches, the rights and finally the
 * parent menus. The remaining functions turn an entry into the path shown to a user who lacks its
 * right, and read the activity from the settings.
 */
#include "shell/principal/menu/menu.h"

#include "platform/exception.h"
#include "platform/settings.h"

#include <QFile>
#include <QSet>
#include <QTextStream>

namespace shell {
namespace {

// Returns the file's lines undecoded, comments and blanks included, so that callers can count
// them. A file that can't be opened raises, while an empty one gives an empty list.
QStringList linhasDados(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception(QStringLiteral("Não foi possível ler o arquivo de dados %1.").arg(arquivo));
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QStringList r;
    while (!in.atEnd()) r << in.readLine();
    return r;
}

// Entries shown only for activity 4. The spellings with dropped letters are keys that must equal
// the component column of the menu data exactly; a name not found there is silently skipped by
// VerificaMenus.
const QStringList kFarmacia = {
    QStringLiteral("ImportarArquivoABCPharma1"), QStringLiteral("SNGPC1"), QStringLiteral("Inventario1"),
    QStringLiteral("AbrirInventrio1"), QStringLiteral("LanarInventrio1"), QStringLiteral("ConfirmarInventrio1"),
    QStringLiteral("FecharInventrio1"), QStringLiteral("Entradas1"), QStringLiteral("ComprarMedicamentos1"),
    QStringLiteral("Sadas1"), QStringLiteral("VendadeMedicamentos1"), QStringLiteral("PerdadeMedicamentos1"),
    QStringLiteral("StatusTransmisso1"), QStringLiteral("EnviarSNGPC1"), QStringLiteral("ConsultaMovimentao1"),
    QStringLiteral("Farmciapopular1"), QStringLiteral("Estorno1"), QStringLiteral("ReimprimirltimoCupomVinculado1")};

}  // namespace

// Builds the flat list in file order, each entry carrying its parent's component. One bad line
// raises and nothing is returned, so a menu is never half loaded.
std::vector<LinhaMenu> LerMenu(const QString& arquivo)
{
    std::vector<LinhaMenu> r;
    // Components from the top level down to the entry last read; the index is the level.
    std::vector<QString> pilha;
    int n = 0;
    for (const QString& l : linhasDados(arquivo)) {
        // Counted before blank and comment lines are skipped, so the number in the error is the
        // line's place in the file.
        ++n;
        if (l.trimmed().isEmpty() || l.startsWith(QLatin1Char('#'))) continue;
        const QStringList c = l.split(QLatin1Char('\t'));
        bool ok = false;
        LinhaMenu m;
        m.nivel = c.value(0).toInt(&ok);
        // An entry may go at most one level deeper than the one before it, and the first can't be
        // below level 0. Level, caption and component are required; later columns may be left out,
        // since value() gives an empty string past the end.
        if (!ok || c.size() < 3 || c[2].isEmpty() || m.nivel > int(pilha.size()))
            throw Exception(QStringLiteral("%1, linha %2: entrada de menu inválida.").arg(arquivo).arg(n));
        m.legenda = c[1];
        m.componente = c[2];
        // Splitting an empty column would give a list with one empty class, so it is left out.
        if (!c.value(3).isEmpty()) m.classes = c[3].split(QLatin1Char(','));
        for (const QString& p : c.value(4).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (p == QLatin1String("oculto")) m.oculto = true;
            else m.marcas += p;
        }
        m.atalho = c.value(5);
        m.acao = c.value(6);
        m.dica = c.value(7);
        // Cutting the path to the entry's level leaves its parent last. With levels 0 A, 1 B, 1 C,
        // the path at C is [A, B], cut to [A]: C's parent is A and the path becomes [A, C].
        pilha.resize(size_t(m.nivel));
        m.pai = pilha.empty() ? QString() : pilha.back();
        pilha.push_back(m.componente);
        r.push_back(m);
    }
    return r;
}

// Columns aren't checked here: a short line gives empty fields instead of an error.
std::vector<DireitoExtra> LerDireitosExtras(const QString& arquivo)
{
    std::vector<DireitoExtra> r;
    for (const QString& l : linhasDados(arquivo)) {
        if (l.trimmed().isEmpty() || l.startsWith(QLatin1Char('#'))) continue;
        const QStringList c = l.split(QLatin1Char('\t'));
        r.push_back({c.value(0), c.value(1), c.value(2), c.value(3)});
    }
    return r;
}

// The setting wins, then the environment variable, then the folder fixed at build time. A change
// after the menu's first load has no effect on the lists already kept.
QString PastaDadosShell()
{
    const QString s = platform::Settings::value(QStringLiteral("Geral"), QStringLiteral("PastaDadosShell")).toString();
    if (!s.isEmpty()) return s;
    const QByteArray fonte = qgetenv("QVR_SOURCE_DIR");
    if (!fonte.isEmpty()) return QString::fromLocal8Bit(fonte) + QStringLiteral("/data/shell");
    return QStringLiteral(QVR_DADOS_SHELL);
}

const std::vector<LinhaMenu>& MenuPrincipal()
{
    // If the load raises, the static stays uninitialised and the next call reads the file again.
    static const std::vector<LinhaMenu> m = LerMenu(PastaDadosShell() + QStringLiteral("/menu.tsv"));
    return m;
}

const std::vector<DireitoExtra>& DireitosExtras()
{
    static const std::vector<DireitoExtra> d = LerDireitosExtras(PastaDadosShell() + QStringLiteral("/direitos_extras.tsv"));
    return d;
}

const std::vector<BotaoBarra>& BotoesBarra()
{
    // An empty third field means the button follows no menu entry and stays enabled, except
    // cxButton9, whose entry VerificaMenus picks by activity.
    static const std::vector<BotaoBarra> b = {
        {"cxButton1", "Consulta De Preço Produtos", "MnuConsultaPrecoProdutos"},
        {"cxButton2", "Abrir Gaveta", "MnuAbrirGaveta"},
        {"cxButton3", "Cadastrar Clientes", "CadastroDeClientes1"},
        {"cxButton4", "Cadastrar Produtos", "CadastroDeProdutos1"},
        {"cxButton5", "Iniciar Venda", "InclusoDeVendas1"},
        {"cxButton9", "Iniciar Os", ""},
        {"btnOrcamento", "Iniciar Orçamento", "InclusodeOramento1"},
        {"cxButton6", "Recebimento de Contas", "RecebimentoDeContas1"},
        {"cxButton7", "Cartão de Ponto", "RegistrodePonto1"},
        {"cxButton8", "Controle de Notas Fiscais", "EmitirNotaFiscal1"},
        {"cxButton11", "Solicitar Acesso Remoto", ""},
        {"cxButton10", "Encerrar Sistema", ""},
    };
    return b;
}

SaidaVerificaMenus VerificaMenus(const std::vector<LinhaMenu>& menu, const EntradaVerificaMenus& e)
{
    SaidaVerificaMenus s;
    // Every entry starts enabled, and visible unless the data marks it "oculto"; the activity may
    // still show a hidden one.
    for (const LinhaMenu& m : menu) s.itens[m.componente] = {!m.oculto, true};
    auto definir = [&](const QString& c, bool v) {
        // Looked up with find, so a name absent from the menu doesn't create a state.
        auto it = s.itens.find(c);
        if (it != s.itens.end()) it->second.visivel = v;
    };
    auto grupo = [&](const QStringList& cs, bool v) {
        for (const QString& c : cs) definir(c, v);
    };
    const QStringList otica = {QStringLiteral("Mdicos1"), QStringLiteral("Laboratrios1"), QStringLiteral("Receitas1"),
                               QStringLiteral("OrdemdeServio2")};
    switch (e.ramoAtividade) {
    case 1:
        definir(QStringLiteral("OrdemdeServio1"), true);
        grupo(otica, false);
        definir(QStringLiteral("Mesas1"), false);
        grupo(kFarmacia, false);
        break;
    case 2:
        grupo(otica, true);
        definir(QStringLiteral("OrdemdeServio1"), false);
        definir(QStringLiteral("Mesas1"), false);
        grupo(kFarmacia, false);
        break;
    case 3:
        definir(QStringLiteral("Mesas1"), true);
        grupo(otica, false);
        grupo(kFarmacia, false);
        break;
    case 4:
        definir(QStringLiteral("Mdicos1"), true);
        grupo(kFarmacia, true);
        grupo({QStringLiteral("Laboratrios1"), QStringLiteral("Receitas1"), QStringLiteral("OrdemdeServio2"),
               QStringLiteral("OrdemdeServio1"), QStringLiteral("Mesas1")},
              false);
        break;
    // Activities 5 and 6, which RamoAtividade lets through, end here with all the specialised
    // entries hidden.
    default:
        grupo(otica, false);
        grupo(kFarmacia, false);
        definir(QStringLiteral("OrdemdeServio1"), false);
        definir(QStringLiteral("Mesas1"), false);
        break;
    }
    definir(QStringLiteral("MnuSAT"), e.utilizarSat);
    definir(QStringLiteral("MnuNFCe"), e.utilizarNfce);

    // The rights: a forbidden entry is disabled, or hidden when so configured. Entries with
    // children and the exit are not rights of their own.
    QSet<QString> comFilhos;
    for (const LinhaMenu& m : menu)
        if (!m.pai.isEmpty()) comFilhos.insert(m.pai);
    for (const LinhaMenu& m : menu) {
        if (comFilhos.contains(m.componente) || m.acao == QLatin1String("submenu") || m.acao == QLatin1String("separador") ||
            m.componente == QLatin1String("MnuSair"))
            continue;
        // Without a rights callback everything is allowed. Rights come after the activity and only
        // take away, so they can't bring back an entry hidden above.
        const bool pode = !e.direito || e.direito(m.componente);
        if (pode) continue;
        auto& it = s.itens[m.componente];
        if (e.ocultarProibidos) it.visivel = false;
        else it.habilitado = false;
    }
    // A menu none of whose entries the user may open is shown as they are: its look promises
    // nothing its entries do not give.
    std::map<QString, QString> pais;
    for (const LinhaMenu& m : menu) pais[m.componente] = m.pai;
    if (e.direito) {
        std::map<QString, bool> algumPermitido;  // by menu: an entry under it the user may open
        for (const LinhaMenu& m : menu) {
            if (comFilhos.contains(m.componente) || m.acao == QLatin1String("submenu") ||
                m.acao == QLatin1String("separador") || m.componente == QLatin1String("MnuSair"))
                continue;
            auto st = s.itens.find(m.componente);
            const bool permitido = st == s.itens.end() || (st->second.habilitado && st->second.visivel);
            // Each entry reports to all its ancestors, and one usable entry is enough. In A > B >
            // C, a usable C keeps both B and A; entries hidden by the activity count as not
            // usable.
            for (QString x = m.pai; !x.isEmpty(); x = pais[x]) algumPermitido[x] = algumPermitido[x] || permitido;
        }
        for (const auto& [c, permitido] : algumPermitido) {
            if (permitido) continue;
            auto& it = s.itens[c];
            if (e.ocultarProibidos) it.visivel = false;
            else it.habilitado = false;
        }
    }
    // An entry is really usable only when its parents are visible as well.
    auto usavel = [&](const QString& c) {
        for (QString x = c; !x.isEmpty(); x = pais[x]) {
            const EstadoItem& st = s.itens[x];
            if (!st.visivel || !st.habilitado) return false;
        }
        return true;
    };
    for (const BotaoBarra& b : BotoesBarra()) {
        const QString nome = QLatin1String(b.nome);
        QString item = QLatin1String(b.item);
        if (nome == QLatin1String("cxButton9"))
            item = e.ramoAtividade == 1 ? QStringLiteral("NovaOS1")
                   : e.ramoAtividade == 2 ? QStringLiteral("InclusodeOrdemdeServio2")
                                          : QString();
        // For activity 3, cxButton9 has no entry and is off, while cxButton10, also without one,
        // is on.
        s.botoes[nome] = item.isEmpty() ? (nome != QLatin1String("cxButton9")) : usavel(item);
    }
    s.avisoSngpc = e.ramoAtividade == 4;
    return s;
}

// Climbs from the entry to the top, putting each caption in front and dropping the "&" shortcut
// marks: "&Notas" under "&Vendas" gives "Vendas > Notas". An unknown component gives an empty
// text.
QString CaminhoDoMenu(const std::vector<LinhaMenu>& menu, const QString& componente)
{
    std::map<QString, const LinhaMenu*> porComp;
    for (const LinhaMenu& m : menu) porComp[m.componente] = &m;
    QStringList partes;
    for (QString x = componente; !x.isEmpty();) {
        auto it = porComp.find(x);
        if (it == porComp.end()) break;
        partes.prepend(QString(it->second->legenda).remove(QLatin1Char('&')).trimmed());
        x = it->second->pai;
    }
    return partes.join(QStringLiteral(" > "));
}

QString MensagemSemDireito(const std::vector<LinhaMenu>& menu, const QString& componente)
{
    return QStringLiteral("Usuário sem permissão para acessar esta opção.\rFalta no perfil do usuário o direito \"%1\" "
                          "(marcado em Utilitários > Segurança > Perfil De Usuários).")
        .arg(CaminhoDoMenu(menu, componente));
}

int RamoAtividade()
{
    const int r = platform::Settings::value(QStringLiteral("Geral"), QStringLiteral("RamoAtividade"), 1).toInt();
    // Text that isn't a number converts to 0 and so, like any value outside 1 to 6, counts as
    // activity 1.
    return r >= 1 && r <= 6 ? r : 1;
}

}  // namespace shell
