/*
 * Shows the notes of a period in a grid and turns the buttons into calls on the transmission
 * object for the selected row. m_linhas and the grid rows run in parallel, so the current row
 * index finds the note, and Recarregar rebuilds both together. An action goes from its button to
 * m_mesa and then to Mostrar, which shows the message and reloads, so the colours and enabled
 * buttons follow the stored state. The window also registers itself with the entry form, whose
 * callbacks reload the list and carry out the requests it left.
 */
#include "fiscal/nfe/desk/ui/frm_gerenciar_nfe.h"

#include "shell/mensagens.h"

#include <QDateEdit>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace nfedesk {

namespace {

struct BotaoDaMesa {
    BotaoNFe botao;
    const char* legenda;
};
// The order here is the order on screen. Each botao also needs an entry in the constructor's acoes
// map, as the lookup with at() throws when one is missing.
constexpr BotaoDaMesa kBotoesDaMesa[] = {
    {bTransmitir, "Transmitir"},
    {bConsultaSefaz, "Consulta Sefaz"},
    {bCancelar, "Cancelar NFE"},
    {bInutilizar, "Inutilizar Faixa de Numeração"},
    {bCartaCorrecao, "Carta de Correção da NFe"},
    {bImprimirDanfe, "Imprimir Danfe"},
};

// The order must match textos in Recarregar; the column count is taken from this list.
const QStringList kColunasDaMesa = {QStringLiteral("Número"), QStringLiteral("Emissão"), QStringLiteral("Cliente"),
                                    QStringLiteral("Valor"),  QStringLiteral("Status"),  QStringLiteral("Pendência")};

}  // namespace

TFrmGerenciarNFE::TFrmGerenciarNFE(TransmissaoNFe& mesa, ListaNFe lista, ParametrosMesaNFe parametros, QWidget* parent)
    : QWidget(parent), m_mesa(mesa), m_lista(std::move(lista)), m_parametros(std::move(parametros))
{
    setWindowTitle(QStringLiteral("Gerenciar NF-e"));
    // Held in a member so that the prompt can be replaced. Cancelling gives nullopt, while OK on
    // an empty field gives an empty text; the callers stop only on nullopt.
    m_pedirTexto = [this](const QString& legenda, const QString& rotulo) -> std::optional<QString> {
        bool ok = false;
        const QString valor = QInputDialog::getText(this, legenda, rotulo, QLineEdit::Normal, QString(), &ok);
        if (!ok)
            return std::nullopt;
        return valor;
    };
    auto* raiz = new QVBoxLayout(this);
    auto* periodo = new QHBoxLayout;
    // The first period runs from 15 days ago to today: opened on the 20th, it starts on the 5th.
    // The dates are set before the signals are connected, so no reload runs while the grid does
    // not exist yet.
    m_de = new QDateEdit(QDate::currentDate().addDays(-15), this);
    m_ate = new QDateEdit(QDate::currentDate(), this);
    for (QDateEdit* d : {m_de, m_ate}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        connect(d, &QDateEdit::dateChanged, this, [this] { Recarregar(); });
    }
    periodo->addWidget(new QLabel(QStringLiteral("De:"), this));
    periodo->addWidget(m_de);
    periodo->addWidget(new QLabel(QStringLiteral("Ate:"), this));
    periodo->addWidget(m_ate);
    periodo->addStretch();
    raiz->addLayout(periodo);

    m_grade = new QTableWidget(this);
    m_grade->setColumnCount(int(kColunasDaMesa.size()));
    m_grade->setHorizontalHeaderLabels(kColunasDaMesa);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    connect(m_grade, &QTableWidget::currentCellChanged, this, [this] { AtualizarBotoes(); });
    raiz->addWidget(m_grade);

    auto* botoes = new QHBoxLayout;
    const std::map<BotaoNFe, void (TFrmGerenciarNFE::*)()> acoes = {
        {bTransmitir, &TFrmGerenciarNFE::Transmitir},     {bConsultaSefaz, &TFrmGerenciarNFE::ConsultarSefaz},
        {bCancelar, &TFrmGerenciarNFE::Cancelar},         {bInutilizar, &TFrmGerenciarNFE::Inutilizar},
        {bCartaCorrecao, &TFrmGerenciarNFE::CartaCorrecao}, {bImprimirDanfe, &TFrmGerenciarNFE::ImprimirDanfe},
    };
    for (const BotaoDaMesa& b : kBotoesDaMesa) {
        // The captions are plain char texts with accents, hence the decoding as UTF-8.
        auto* p = new QPushButton(QString::fromUtf8(b.legenda), this);
        const auto acao = acoes.at(b.botao);
        // acao is a pointer to member, captured by value because the map it came from ends with
        // the constructor.
        connect(p, &QPushButton::clicked, this, [this, acao] { (this->*acao)(); });
        botoes->addWidget(p);
        m_botoes[b.botao] = p;
    }
    m_emitir = new QPushButton(QStringLiteral("Emitir"), this);
    m_editar = new QPushButton(QStringLiteral("Editar Nota"), this);
    connect(m_emitir, &QPushButton::clicked, this, [this] { Emitir(); });
    connect(m_editar, &QPushButton::clicked, this, [this] { EditarNota(); });
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, [this] { EditarNota(); });
    botoes->addWidget(m_emitir);
    botoes->addWidget(m_editar);
    m_resolver = new QPushButton(QStringLiteral("Resolver pendências"), this);
    connect(m_resolver, &QPushButton::clicked, this, [this] { ResolverPendencias(); });
    botoes->addWidget(m_resolver);
    raiz->addLayout(botoes);
    // The first load comes last, since it fills the grid and sets the state of buttons that must
    // already exist.
    FormularioNFeAtual().DefinirMesa(this);
    Recarregar();
}

TFrmGerenciarNFE::~TFrmGerenciarNFE()
{
    // Withdraws the pointer given in the constructor, so the form does not keep the address of a
    // destroyed window.
    FormularioNFeAtual().DefinirMesa(nullptr);
}

// Does nothing when the number is outside the loaded period; the selection then stays where it
// was.
void TFrmGerenciarNFE::Localizar(int numero)
{
    for (int i = 0; i < int(m_linhas.size()); ++i)
        if (m_linhas[size_t(i)].numero == numero) {
            m_grade->setCurrentCell(i, 0);
            return;
        }
}

void TFrmGerenciarNFE::Emitir()
{
    if (!FormularioNFeAtual().AbrirVazio())
        funcoes::Alerta(QStringLiteral("O formulário de emissão de NF-e não está disponível."));
}

void TFrmGerenciarNFE::EditarNota()
{
    const LinhaNFe* l = Atual();
    if (!l)
        return;
    if (!FormularioNFeAtual().AbrirNota(l->numero, l->loja, PodeAlterarNota(*l)))
        funcoes::Alerta(QStringLiteral("O formulário de emissão de NF-e não está disponível."));
}

// Reloads before locating, because a note just created is not in the old m_linhas.
void TFrmGerenciarNFE::NotaGravada(int numero)
{
    Recarregar();
    Localizar(numero);
}

// The closing note is selected first, then the queued requests are taken until Tomar returns none.
// Each acts on the number it carries and not on the selected row, so a note outside the period is
// handled as well.
void TFrmGerenciarNFE::FormularioFechado(int numero)
{
    Recarregar();
    Localizar(numero);
    // each request of the form runs once, on the note it names
    while (const auto p = Pedidos().Tomar()) {
        Localizar(p->numero);
        if (p->acao == PedidoMesaNFe::Acao::ImprimirContingencia)
            Mostrar(m_mesa.ImprimirDanfe({p->numero}));
        else
            Mostrar(m_mesa.Transmitir(p->numero, formaEmissao));
        // Mostrar has reloaded the grid, so the note is selected again.
        Localizar(p->numero);
    }
}

QPushButton* TFrmGerenciarNFE::Botao(BotaoNFe b) const
{
    const auto it = m_botoes.find(b);
    return it == m_botoes.end() ? nullptr : it->second;
}

void TFrmGerenciarNFE::SetPeriodo(const QDate& de, const QDate& ate)
{
    // With the signals live, the first setDate would reload with the new start and the old end.
    // Blocking them leaves the single reload below.
    const QSignalBlocker b1(m_de), b2(m_ate);
    m_de->setDate(de);
    m_ate->setDate(ate);
    Recarregar();
}

void TFrmGerenciarNFE::Recarregar()
{
    // Taken before m_linhas is replaced, because the current row index means something only
    // against the old list.
    const int numeroAtual = Atual() ? Atual()->numero : 0;
    m_linhas = m_lista.Periodo(m_de->date(), m_ate->date());
    // Keeps currentCellChanged from firing while the rows are being filled; the buttons are
    // therefore updated by hand at the end.
    const QSignalBlocker bloqueio(m_grade);
    m_grade->setRowCount(int(m_linhas.size()));
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // The selection follows the note, not the position: if note 15 was on row 1 and is now on row
    // 2, row 2 is selected. If it is gone, the first row is taken, and an empty list selects none.
    int focar = m_linhas.empty() ? -1 : 0;
    for (int i = 0; i < int(m_linhas.size()); ++i) {
        const LinhaNFe& l = m_linhas[size_t(i)];
        if (l.numero == numeroAtual)
            focar = i;
        const QStringList textos = {QString::number(l.numero), br.toString(l.emissao, QStringLiteral("dd/MM/yyyy")),
                                    l.nomeCliente, l.valorNota, l.status, l.TextoPendencia()};
        const CoresNFe cores = CoresDaNota(l);
        for (int c = 0; c < textos.size(); ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            item->setBackground(cores.fundo);
            item->setForeground(cores.texto);
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
            m_grade->setItem(i, c, item);
        }
    }
    if (focar >= 0)
        m_grade->setCurrentCell(focar, 0);
    AtualizarBotoes();
}

// The pointer leads into m_linhas and is valid only until the next Recarregar. Null when no row is
// current or the index lies beyond the list.
const LinhaNFe* TFrmGerenciarNFE::Atual() const
{
    const int r = m_grade ? m_grade->currentRow() : -1;
    return r >= 0 && r < int(m_linhas.size()) ? &m_linhas[size_t(r)] : nullptr;
}

void TFrmGerenciarNFE::AtualizarBotoes()
{
    const LinhaNFe* l = Atual();
    const EstadoBotoes e = l ? BotoesDaNota(*l) : EstadoBotoes{};
    // With no row selected, everything in m_botoes is switched off; Emitir, Editar Nota and
    // Resolver pendências are not in that map and stay as they are.
    for (const auto& [b, p] : m_botoes)
        p->setEnabled(l && e.Ligado(b));
    // the voiding names its own range
    if (auto* p = Botao(bInutilizar))
        p->setEnabled(!l || e.Ligado(bInutilizar));
}

// An empty mensagem shows no box, but the reload still happens. Types not listed, such as
// Recusada, Rejeitada, NaoGravada and Denegada, are shown as errors.
void TFrmGerenciarNFE::Mostrar(const ResultadoNFe& r)
{
    if (!r.mensagem.isEmpty()) {
        switch (r.tipo) {
        case ResultadoNFe::Tipo::Autorizada:
        case ResultadoNFe::Tipo::Cancelada:
        case ResultadoNFe::Tipo::Atualizada:
        case ResultadoNFe::Tipo::Inutilizada:
        case ResultadoNFe::Tipo::Corrigida:
        case ResultadoNFe::Tipo::SemAlteracao:
            funcoes::Alerta(r.mensagem);
            break;
        default:
            funcoes::Erro(r.mensagem);
        }
    }
    Recarregar();
}

// Leaves formaEmissao at its default of 1, so the refusal for modes 3 and 4 does not arise from
// this button.
void TFrmGerenciarNFE::Transmitir()
{
    if (const LinhaNFe* l = Atual())
        Mostrar(m_mesa.Transmitir(l->numero));
}

void TFrmGerenciarNFE::ConsultarSefaz()
{
    if (const LinhaNFe* l = Atual())
        Mostrar(m_mesa.Consultar(l->numero));
}

void TFrmGerenciarNFE::Cancelar()
{
    const LinhaNFe* l = Atual();
    if (!l)
        return;
    // Copied before the dialogs: they let other events run, and a reload meanwhile would leave l
    // pointing into a replaced list.
    const int numero = l->numero;
    if (l->emissao < QDate::currentDate())
        funcoes::Alerta(QStringLiteral("Verifique o prazo de Cancelamento da NFe no seu estado.\rNotas fiscais canceladas fora "
                                       "do prazo podem gerar multas!"));
    if (!funcoes::Pergunta(QStringLiteral("Tem Certeza que Deseja Cancelar a nota Selecionada?")))
        return;
    const auto justificativa = m_pedirTexto(QStringLiteral("WebServices Eventos: Cancelamento"), QStringLiteral("Justificativa"));
    if (!justificativa)
        return;
    Mostrar(m_mesa.Cancelar(numero, *justificativa));
}

// Works without a selected note, since the range is typed. Cancelling any of the three prompts
// ends it with nothing sent.
void TFrmGerenciarNFE::Inutilizar()
{
    const QString legenda = QStringLiteral("WebServices inutilização ");
    const auto inicial = m_pedirTexto(legenda, QStringLiteral("Número inicial"));
    if (!inicial)
        return;
    const auto final = m_pedirTexto(legenda, QStringLiteral("Número Final"));
    if (!final)
        return;
    const auto justificativa = m_pedirTexto(legenda, QStringLiteral("Justificativa"));
    if (!justificativa)
        return;
    // toInt reports failure through ok: "12a" or an empty text stops here, while " 12 " passes
    // because of the trim.
    bool ok1 = false, ok2 = false;
    const int de = inicial->trimmed().toInt(&ok1);
    const int ate = final->trimmed().toInt(&ok2);
    if (!ok1 || !ok2) {
        funcoes::Erro(QStringLiteral("Número inválido."));
        return;
    }
    Mostrar(m_mesa.Inutilizar(de, ate, *justificativa, m_parametros.serie, m_parametros.cnpj));
}

void TFrmGerenciarNFE::CartaCorrecao()
{
    const LinhaNFe* l = Atual();
    if (!l)
        return;
    // Copied for the same reason as in Cancelar: the prompt may outlast the row that l points to.
    const int numero = l->numero;
    const auto correcao = m_pedirTexto(QStringLiteral("Carta de Correção da NFe"), QStringLiteral("Correção:"));
    if (!correcao)
        return;
    Mostrar(m_mesa.EnviarCartaCorrecao(numero, *correcao, m_parametros.cnpj, m_parametros.cUF));
}

void TFrmGerenciarNFE::ImprimirDanfe()
{
    if (const LinhaNFe* l = Atual())
        Mostrar(m_mesa.ImprimirDanfe({l->numero}));
}

void TFrmGerenciarNFE::ResolverPendencias()
{
    QStringList linhas;
    // A closed entry without a message reads "resolvida"; otherwise the result's message is shown,
    // closed or not. The message is the last arg, so a "%1" inside it is not replaced.
    for (const TransmissaoNFe::PendenciaResolvida& p : m_mesa.ResolverPendencias())
        linhas << QStringLiteral("%1 %2: %3")
                      .arg(LegendaOperacao(p.operacao.tipo))
                      .arg(p.operacao.numero)
                      .arg(p.fechada ? (p.resultado.mensagem.isEmpty() ? QStringLiteral("resolvida") : p.resultado.mensagem)
                                     : p.resultado.mensagem);
    funcoes::Alerta(linhas.isEmpty() ? QStringLiteral("Nenhuma pendência.") : linhas.join(QLatin1Char('\n')));
    Recarregar();
}

}  // namespace nfedesk
