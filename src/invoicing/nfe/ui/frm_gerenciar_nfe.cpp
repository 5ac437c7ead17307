/*
 * Lists notes by period or by search and turns the buttons into operations on the current row or
 * the selected ones. Recarregar fills m_linhas and the grid together, so one row index serves
 * both, and a pointer from Atual must not be used after a reload. Calls made through Chamar use
 * the worker when there is one and give nothing while it is busy; prints, PDFs and mails go
 * straight to m_gerencia. Results mostly end in Mostrar, which tells the message and reloads. The
 * NF-e form reports back through NotaGravada and FormularioFechado.
 */
#include "invoicing/nfe/ui/frm_gerenciar_nfe.h"

#include "invoicing/nfe/ui/frm_carta_correcao_nfe.h"

#include "invoicing/nfe/duplicata_nfe.h"
#include "invoicing/nfe/exclusao_nfe.h"
#include "invoicing/nfe/ui/frm_consulta_nfe.h"
#include "invoicing/nfe/ui/painel_espera_nfe.h"
#include "fiscal/framework/pcnconversao.h"
#include "platform/currency.h"
#include "platform/report/saida.h"
#include "shell/bancodados.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/ui/frmerro.h"
#include "shell/ui/modal.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QShowEvent>
#include <QRegularExpressionValidator>
#include <QFileDialog>
#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace nfedesk {

namespace {

// Ties a button's identifier, by which BotoesDaNota switches it on or off, to its caption.
struct BotaoDaGerencia {
    BotaoNFe botao;
    const char* legenda;
};
// The order here is the order on screen: the first seven fill the top row and "Salvar PDF", at
// index 7, opens the second. An entry added here needs its handler in the constructor's acoes map
// too, or at() throws while the window is being built.
constexpr BotaoDaGerencia kBotoesDaGerencia[] = {
    {bTransmitir, "Transmitir"},
    {bConsultaSefaz, "Consulta Sefaz"},
    {bCancelar, "Cancelar NFE"},
    {bInutilizar, "Inutilizar Faixa de Numeração"},
    {bCartaCorrecao, "Carta de Correção da NFe"},
    {bImprimirDanfe, "Imprimir Danfe"},
    {bPreVisualizar, "&Pré Visualizar Danfe"},
    {bSalvarPDF, "Salvar PDF"},
    {bExportarXML, "Exportar XML"},
    {bImprimirCancelamento, "Imprimir Cancelamento"},
};

// Describes a button kept outside m_botoes. AtualizarBotoes does not switch these on or off, so
// each handler checks for itself that there is a note it can act on. A null dica means no tooltip.
struct AcaoDaGerencia {
    const char* legenda;
    void (TFrmGerenciarNFE::*acao)();
    const char* dica = nullptr;
};

// Recarregar builds its row texts in this same order, so a column added or moved here must be
// added or moved there as well.
const QStringList kColunasDaGerencia = {QStringLiteral("Número"),  QStringLiteral("Emissão"), QStringLiteral("Natureza"),
                                        QStringLiteral("Código"),  QStringLiteral("Cliente"), QStringLiteral("Situação"),
                                        QStringLiteral("Total"),   QStringLiteral("Pendência")};

}  // namespace

// The order of the body matters: the prompts come first, then the widgets, and Recarregar last,
// because it reads the date boxes, the search controls and the grid and then sets the state of the
// buttons.
TFrmGerenciarNFE::TFrmGerenciarNFE(TransmissaoNFe& gerencia, ListaNFe lista, ParametrosGerenciaNFe parametros, QWidget* parent)
    : QWidget(parent), m_gerencia(gerencia), m_lista(std::move(lista)), m_parametros(std::move(parametros))
{
    setWindowTitle(QStringLiteral("Gerenciamento de Notas Fiscais"));
    // the justification typed right behind the click or the question's answer that asked it is the box's
    m_pedirTextoInicial = [this](const QString& legenda, const QString& rotulo, const QString& inicial) {
        return funcoes::PedirTextoDigitado(this, legenda, rotulo, inicial);
    };
    // Looks up m_pedirTextoInicial at the moment of the call, so replacing that prompt redirects
    // this one too.
    m_pedirTexto = [this](const QString& legenda, const QString& rotulo) {
        return m_pedirTextoInicial(legenda, rotulo, QString());
    };
    m_geraSequencia = [db = m_lista.Conexao()](const QString& t, const QString& c, int l) {
        return TBancoDados::GeraSequencia(db, t, c, l);
    };
    m_pedirPasta = [this](const QString& legenda) {
        return QFileDialog::getExistingDirectory(this, legenda, QString(), QFileDialog::ShowDirsOnly);
    };
    auto* raiz = new QVBoxLayout(this);
    auto* periodo = new QHBoxLayout;
    // Starts fifteen days back: opened on 20 March, the list begins at 5 March.
    m_de = new QDateEdit(QDate::currentDate().addDays(-15), this);
    m_ate = new QDateEdit(QDate::currentDate(), this);
    for (QDateEdit* d : {m_de, m_ate}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        // Changing a date leaves search mode, otherwise the reload would repeat the last search
        // and ignore the new period.
        connect(d, &QDateEdit::dateChanged, this, [this] {
            m_pesquisando = false;
            Recarregar();
        });
    }
    periodo->addWidget(new QLabel(QStringLiteral("De:"), this));
    periodo->addWidget(m_de);
    periodo->addWidget(new QLabel(QStringLiteral("Ate:"), this));
    periodo->addWidget(m_ate);
    periodo->addStretch();
    raiz->addLayout(periodo);
    paginaPesquisa(raiz);

    m_grade = new QTableWidget(this);
    m_grade->setColumnCount(int(kColunasDaGerencia.size()));
    m_grade->setHorizontalHeaderLabels(kColunasDaGerencia);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    // the prints, PDFs and exports take every selected note
    m_grade->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    // Covers focus moves by the user and by Localizar. Recarregar blocks this signal and updates
    // the buttons itself.
    connect(m_grade, &QTableWidget::currentCellChanged, this, [this] { AtualizarBotoes(); });
    raiz->addWidget(m_grade);

    // The desk's buttons in two rows of seven: in one row they made the window wider than a 1366
    // screen and hid the last of them.
    auto* botoes = new QGridLayout;
    int posicao = 0;
    // Places buttons from left to right, seven to a row: position 8 gives row 1, column 1. It
    // refers to a local counter, so it can be used only inside this constructor.
    const auto colocar = [botoes, &posicao](QPushButton* p) {
        botoes->addWidget(p, posicao / 7, posicao % 7);
        ++posicao;
    };
    const std::map<BotaoNFe, void (TFrmGerenciarNFE::*)()> acoes = {
        {bTransmitir, &TFrmGerenciarNFE::Transmitir},     {bConsultaSefaz, &TFrmGerenciarNFE::ConsultarSefaz},
        {bCancelar, &TFrmGerenciarNFE::Cancelar},         {bInutilizar, &TFrmGerenciarNFE::Inutilizar},
        {bCartaCorrecao, &TFrmGerenciarNFE::CartaCorrecao}, {bImprimirDanfe, &TFrmGerenciarNFE::ImprimirDanfe},
        {bPreVisualizar, &TFrmGerenciarNFE::PreVisualizar}, {bSalvarPDF, &TFrmGerenciarNFE::SalvarPDF},
        {bExportarXML, &TFrmGerenciarNFE::ExportarXML},   {bImprimirCancelamento, &TFrmGerenciarNFE::ImprimirCancelamento},
    };
    for (const BotaoDaGerencia& b : kBotoesDaGerencia) {
        auto* p = new QPushButton(QString::fromUtf8(b.legenda), this);
        // The handler is copied into the connection, because the map it comes from is gone when
        // the constructor ends and the click comes later.
        const auto acao = acoes.at(b.botao);
        connect(p, &QPushButton::clicked, this, [this, acao] { (this->*acao)(); });
        colocar(p);
        m_botoes[b.botao] = p;
    }
    m_emitir = new QPushButton(QStringLiteral("Emitir"), this);
    m_editar = new QPushButton(QStringLiteral("Editar Nota"), this);
    connect(m_emitir, &QPushButton::clicked, this, [this] { Emitir(); });
    connect(m_editar, &QPushButton::clicked, this, [this] { EditarNota(); });
    // A double click passes false, so the authority is consulted only for a note in the Gerada
    // state, while the button consults for every note.
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, [this] { EditarNota(false); });
    colocar(m_emitir);
    colocar(m_editar);
    m_resolver = new QPushButton(QStringLiteral("Resolver pendências"), this);
    connect(m_resolver, &QPushButton::clicked, this, [this] { ResolverPendencias(); });
    colocar(m_resolver);
    raiz->addLayout(botoes);

    auto* acoesNota = new QHBoxLayout;
    const AcaoDaGerencia acoesDaNota[] = {
        {"Duplicar Nota", &TFrmGerenciarNFE::DuplicarNota},
        {"Enviar Por Email", &TFrmGerenciarNFE::EnviarPorEmail},
        {"Gerar Duplicata", &TFrmGerenciarNFE::GerarDuplicata, "Clique aqui para Gerar á Duplicata"},
        {"Excluir Nota", &TFrmGerenciarNFE::ExcluirNota, "Clique aqui para excluir a nota selecionada."},
    };
    for (const AcaoDaGerencia& a : acoesDaNota) {
        auto* p = new QPushButton(QString::fromUtf8(a.legenda), this);
        if (a.dica)
            p->setToolTip(QString::fromUtf8(a.dica));
        const auto acao = a.acao;
        connect(p, &QPushButton::clicked, this, [this, acao] { (this->*acao)(); });
        acoesNota->addWidget(p);
        // The visible caption is the key Acao looks up, so changing a caption changes the name its
        // callers must use.
        m_acoes[p->text()] = p;
    }
    for (const bool pdf : {false, true}) {
        auto* p = new QPushButton(pdf ? QStringLiteral("PDF da CC-e") : QStringLiteral("Imprimir CC-e"), this);
        connect(p, &QPushButton::clicked, this, [this, pdf] { ImprimirCartaCorrecao(pdf); });
        acoesNota->addWidget(p);
        m_acoes[p->text()] = p;
    }
    acoesNota->addStretch();
    raiz->addLayout(acoesNota);
    m_espera = new PainelEsperaNFe(this);
    // Registers this window with the form, which can then report to it. The destructor withdraws
    // it.
    FormularioNFeAtual().DefinirGerencia(this);
    Recarregar();
}

void TFrmGerenciarNFE::paginaPesquisa(QVBoxLayout* raiz)
{
    auto* linha = new QHBoxLayout;
    m_pesquisarPor = new QComboBox(this);
    // The index of the choice is cast straight to PesquisaNFe, so these items must stay in the
    // order of that enumeration.
    m_pesquisarPor->addItems({QStringLiteral("Número"), QStringLiteral("Cliente"), QStringLiteral("Codigo Cliente")});
    m_valorPesquisa = new QLineEdit(this);
    m_buscar = new QPushButton(QStringLiteral("Buscar"), this);
    // with "Número" chosen only digits pass
    auto* digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_valorPesquisa);
    const auto validar = [this, digitos] {
        m_valorPesquisa->setValidator(m_pesquisarPor->currentIndex() == int(PesquisaNFe::Numero) ? digitos : nullptr);
    };
    validar();
    // The text is cleared before the validator changes, so letters typed for a client name never
    // remain in a field that now takes digits only.
    connect(m_pesquisarPor, &QComboBox::currentIndexChanged, this, [this, validar] {
        m_valorPesquisa->clear();
        validar();
    });
    // typed in upper case
    connect(m_valorPesquisa, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int cursor = m_valorPesquisa->cursorPosition();
            m_valorPesquisa->setText(t.toUpper());
            m_valorPesquisa->setCursorPosition(cursor);
        }
    });
    connect(m_buscar, &QPushButton::clicked, this, [this] { Pesquisar(); });
    linha->addWidget(new QLabel(QStringLiteral("Pesquisar Por:"), this));
    linha->addWidget(m_pesquisarPor);
    linha->addWidget(new QLabel(QStringLiteral("Valor Da Pesquisa:"), this));
    linha->addWidget(m_valorPesquisa, 1);
    linha->addWidget(m_buscar);
    raiz->addLayout(linha);
}

// Search mode stays on afterwards, so later reloads repeat the search until a date changes or
// SetPeriodo is called. The error is cleared first so that one from an earlier search is not told
// again, and it is shown only after the grid has been refreshed.
void TFrmGerenciarNFE::Pesquisar()
{
    m_pesquisando = true;
    m_erroPesquisa.clear();
    Recarregar();
    if (!m_erroPesquisa.isEmpty())
        funcoes::Erro(m_erroPesquisa);
}

void TFrmGerenciarNFE::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The exchange marks the window as shown even when there is nothing to warn about, so the
    // warning can appear on the first show only.
    if (std::exchange(m_mostrada, true) || !m_parametros.semCertificado)
        return;
    // after the window is up, so that the warning stands over it
    QTimer::singleShot(0, this, [] {
        funcoes::Alerta(QStringLiteral("Nenhum Certificado Configurado nos Parametros Gerais!"), QStringLiteral("verificar!"));
    });
}

void TFrmGerenciarNFE::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Enter moves on to the next control, as on every form of the desk
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}

TFrmGerenciarNFE::~TFrmGerenciarNFE()
{
    // The worker's callback holds this window, so it is removed before the members go.
    SetTrabalhador(nullptr);
    FormularioNFeAtual().DefinirGerencia(nullptr);
}

// Focuses the first row with this number. When the list does not hold it the focus stays where it
// was, so a caller that depends on the move has to compare the number afterwards.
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

void TFrmGerenciarNFE::EditarNota(bool consultarSempre)
{
    const LinhaNFe* l = Atual();
    if (!l)
        return;
    // The number is copied before the call, since a reload would replace the rows that l points
    // into.
    if (consultarSempre || l->situacao == Situacao::Gerada) {
        const int numero = l->numero;
        const auto consulta = Chamar<ResultadoNFe>([numero](TransmissaoNFe& m) { return m.Consultar(numero); });
        if (!consulta)
            return;
        // A consultation that changed the note, or whose answer could not be stored, is told
        // instead of opening the form on data that no longer matches.
        if (consulta->tipo == ResultadoNFe::Tipo::Atualizada || consulta->tipo == ResultadoNFe::Tipo::NaoGravada) {
            Mostrar(*consulta);
            return;
        }
        // The row is found and read again after the call. The number is compared because Localizar
        // leaves the focus on another note when this one has left the list.
        Localizar(numero);
        l = Atual();
        if (!l || l->numero != numero)
            return;
    }
    if (!FormularioNFeAtual().AbrirNota(l->numero, l->loja, PodeAlterarNota(*l)))
        funcoes::Alerta(QStringLiteral("O formulário de emissão de NF-e não está disponível."));
}

void TFrmGerenciarNFE::NotaGravada(int numero)
{
    Recarregar();
    Localizar(numero);
}

void TFrmGerenciarNFE::FormularioFechado(int numero)
{
    // With a call still out, only the number of the closed note is kept, and a later closing
    // overwrites it. The requests themselves stay in Pedidos, and Chamar schedules this method
    // again once its call has ended.
    if (m_trabalhador && m_trabalhador->Ocupado()) {
        // the form's requests wait in their queue for the call out now
        m_formularioAdiado = numero;
        return;
    }
    Recarregar();
    Localizar(numero);
    // each request of the form runs once, on the note it names
    while (const auto p = Pedidos().Tomar()) {
        Localizar(p->numero);
        if (p->acao == PedidoGerenciaNFe::Acao::ImprimirContingencia) {
            Mostrar(m_gerencia.ImprimirDanfe({p->numero}));
        } else {
            // False skips the consultation and the offer to generate the note again, which belong
            // to the Transmitir button.
            TransmitirNota(p->numero, p->loja, false);
        }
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
    m_pesquisando = false;
    // Both signals are blocked so that the two dates change together and the list loads once.
    // Without this the first setDate would load a period made of one new date and one old one.
    const QSignalBlocker b1(m_de), b2(m_ate);
    m_de->setDate(de);
    m_ate->setDate(ate);
    Recarregar();
}

void TFrmGerenciarNFE::Recarregar()
{
    // Read before m_linhas is replaced, because Atual points into it. The number and not the row
    // index is kept, since the same note may come back on another row.
    const int numeroAtual = Atual() ? Atual()->numero : 0;
    if (m_pesquisando) {
        m_linhas = m_lista.Pesquisa(PesquisaNFe(m_pesquisarPor->currentIndex()), m_valorPesquisa->text(), &m_erroPesquisa);
    } else {
        m_linhas = m_lista.Periodo(m_de->date(), m_ate->date());
    }
    // Rebuilding would otherwise announce focus changes while the grid is only partly filled. This
    // is why AtualizarBotoes is called by hand at the end.
    const QSignalBlocker bloqueio(m_grade);
    m_grade->setRowCount(int(m_linhas.size()));
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // Falls back on the first row when the note focused before is no longer listed, and on -1 when
    // the list is empty.
    int focar = m_linhas.empty() ? -1 : 0;
    for (int i = 0; i < int(m_linhas.size()); ++i) {
        const LinhaNFe& l = m_linhas[size_t(i)];
        if (l.numero == numeroAtual)
            focar = i;
        // One text for each entry of kColunasDaGerencia, in the same order. A client code of 0 is
        // shown as blank, and the total is formatted with two decimals in the Brazilian style.
        const QStringList textos = {QString::number(l.numero),
                                    br.toString(l.emissao, QStringLiteral("dd/MM/yyyy")),
                                    l.natureza,
                                    l.codigoCliente ? QString::number(l.codigoCliente) : QString(),
                                    l.nomeCliente,
                                    l.status,
                                    Currency::fromString(l.valorNota).toStringBR(2, true),
                                    l.TextoPendencia(CUFtoUF(m_parametros.cUF))};
        const CoresNFe cores = CoresDaNota(l);
        for (int c = 0; c < textos.size(); ++c) {
            // The grid takes ownership of the new item and deletes the one it replaces.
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

// Gives null when no row is focused or the row lies outside the list. The pointer is good only
// until m_linhas is next assigned, so methods that prompt or call copy what they need from it
// first.
const LinhaNFe* TFrmGerenciarNFE::Atual() const
{
    const int r = m_grade ? m_grade->currentRow() : -1;
    return r >= 0 && r < int(m_linhas.size()) ? &m_linhas[size_t(r)] : nullptr;
}

void TFrmGerenciarNFE::AtualizarBotoes()
{
    const LinhaNFe* l = Atual();
    const EstadoBotoes e = l ? BotoesDaNota(*l) : EstadoBotoes{};
    // Without a note these buttons all go off here; the voiding is then set apart below, because
    // it needs no row.
    for (const auto& [b, p] : m_botoes)
        p->setEnabled(l && e.Ligado(b));
    // the voiding names its own range
    if (auto* p = Botao(bInutilizar))
        p->setEnabled(!l || e.Ligado(bInutilizar));
}

// The kind of result picks the icon and the message picks whether anything is said. The reload at
// the end runs even for an empty message, so the grid follows what was stored.
void TFrmGerenciarNFE::Mostrar(const ResultadoNFe& r)
{
    if (!r.mensagem.isEmpty()) {
        switch (r.tipo) {
        case ResultadoNFe::Tipo::Autorizada:
            // a note authorised is good news, not a warning (a denied one comes as Denegada)
            funcoes::Aviso(r.mensagem);
            break;
        // a success is told under the information icon, with the caption it always had
        case ResultadoNFe::Tipo::Cancelada:
            funcoes::Aviso(r.mensagem, QStringLiteral("Sucesso!"));
            break;
        case ResultadoNFe::Tipo::Inutilizada:
            // Only cStat 102 is told as news; another Inutilizada result comes under the warning
            // icon.
            if (r.cStat == 102) funcoes::Aviso(r.mensagem, QStringLiteral("Atenção"));
            else funcoes::Alerta(r.mensagem);
            break;
        case ResultadoNFe::Tipo::SemAlteracao:
            // SemAlteracao covers both finished files and cases where nothing was done, so the two
            // success texts are recognised by comparing the whole message with their constants. A
            // success worded in another way would come up as a warning.
            if (r.mensagem == kPdfGerado || r.mensagem == kXmlGerado) funcoes::Aviso(r.mensagem, QStringLiteral("Atenção"));
            else funcoes::Alerta(r.mensagem);
            break;
        case ResultadoNFe::Tipo::Atualizada:
        case ResultadoNFe::Tipo::Corrigida:
            funcoes::Alerta(r.mensagem);
            break;
        // Kinds not named above, such as Recusada and NaoGravada, are shown as errors.
        default:
            funcoes::Erro(r.mensagem);
        }
    }
    Recarregar();
}

void TFrmGerenciarNFE::SetTrabalhador(TrabalhadorNFe* t)
{
    // The old worker is released first, so it no longer calls a window that has stopped following
    // it. Passing null only detaches, as the destructor does.
    if (m_trabalhador)
        m_trabalhador->aoMudar = nullptr;
    m_trabalhador = t;
    // the waiting panel follows the worker, whoever gave it the task
    if (t)
        t->aoMudar = [this](bool ocupado) {
            // The panel opens and closes with the worker's state, and the buttons are worked out
            // again once it is free.
            m_espera->Mostrar(ocupado);
            if (!ocupado)
                AtualizarBotoes();
        };
}

// Runs f directly on m_gerencia when there is no worker; otherwise the worker runs it and supplies
// the TransmissaoNFe. The functions should therefore use their parameter and capture plain values
// by copy. An empty optional means there is no result to treat, as when the worker is busy, and
// callers stop without a message.
template <class T>
std::optional<T> TFrmGerenciarNFE::Chamar(const std::function<T(TransmissaoNFe&)>& f)
{
    if (!m_trabalhador)
        return f(m_gerencia);
    if (m_trabalhador->Ocupado())
        return std::nullopt;
    // the panel shows while the worker runs it (aoMudar), also when it raises
    std::optional<T> valor = m_trabalhador->Executar<T>(f);
    // A form closed during the call is dealt with now. The zero timer lets the caller finish with
    // this result first, and the exchange makes sure the closing is handled once.
    if (const auto adiado = std::exchange(m_formularioAdiado, std::nullopt))
        QTimer::singleShot(0, this, [this, numero = *adiado] { FormularioFechado(numero); });
    return valor;
}

// Tells the result and reloads the list; when Chamar gives nothing, it does neither.
void TFrmGerenciarNFE::ChamarEMostrar(const std::function<ResultadoNFe(TransmissaoNFe&)>& f)
{
    if (const auto r = Chamar<ResultadoNFe>(f))
        Mostrar(*r);
}

void TFrmGerenciarNFE::closeEvent(QCloseEvent* e)
{
    // a request out on the worker is waited for: its answer is recorded before the window goes
    if (m_trabalhador && m_trabalhador->Ocupado()) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

// Uses 0 for "no note", which the actions test before doing anything.
int TFrmGerenciarNFE::NumeroAtual() const
{
    const LinhaNFe* l = Atual();
    return l ? l->numero : 0;
}

// Collects the numbers from top to bottom of the grid, not in the order they were clicked. The
// focused row counts only when no row is selected: with rows 1 and 3 selected and the focus on row
// 5, the result holds rows 1 and 3.
std::vector<int> TFrmGerenciarNFE::NumerosSelecionados() const
{
    std::vector<int> numeros;
    for (int r = 0; r < int(m_linhas.size()); ++r)
        if (m_grade->selectionModel()->isRowSelected(r, QModelIndex()))
            numeros.push_back(m_linhas[size_t(r)].numero);
    if (numeros.empty())
        if (const int n = NumeroAtual())
            numeros.push_back(n);
    return numeros;
}

QPushButton* TFrmGerenciarNFE::Acao(const QString& legenda) const
{
    const auto it = m_acoes.find(legenda);
    return it == m_acoes.end() ? nullptr : it->second;
}

void TFrmGerenciarNFE::Transmitir()
{
    if (const LinhaNFe* l = Atual())
        TransmitirNota(l->numero, l->loja, true);
}

void TFrmGerenciarNFE::TransmitirNota(int numero, int loja, bool perguntar)
{
    // Read once, so the value tested below is the same one that is sent.
    const int forma = formaEmissao;
    const LinhaNFe* l = Atual();
    // Generating again is offered only for the focused note, and only while it is in the Gerada or
    // Contingencia state.
    const bool geravel = l && l->numero == numero && (l->situacao == Situacao::Gerada || l->situacao == Situacao::Contingencia);
    if (perguntar && geravel && forma != 3 && forma != 4 && m_regeracao->Disponivel()) {
        // an answer the authority already holds is recorded first: a document generated again would
        // no longer be the one it authorised
        const auto consulta = Chamar<ResultadoNFe>([numero](TransmissaoNFe& m) { return m.Consultar(numero); });
        if (!consulta)
            return;
        if (consulta->tipo == ResultadoNFe::Tipo::Atualizada || consulta->tipo == ResultadoNFe::Tipo::NaoGravada) {
            Mostrar(*consulta);
            return;
        }
        if (funcoes::Pergunta(QStringLiteral("Deseja gerar a nota novamente antes de transmitir?"))) {
            // An empty text means the note was generated; otherwise it holds the reason, which is
            // shown in place of the transmission.
            const QString erro = m_regeracao->Regerar(loja, numero);
            if (!erro.isEmpty()) {
                // nothing is sent: the note keeps its last good file
                funcoes::Erro(QStringLiteral("A nota não foi gerada novamente e não foi transmitida:\r") + erro);
                Recarregar();
                return;
            }
        }
    }
    const auto r = Chamar<ResultadoNFe>([numero, forma](TransmissaoNFe& m) { return m.Transmitir(numero, forma); });
    if (!r)
        return;
    // the answer is stored by now: a mail that fails leaves the note authorised and says why
    // instead of the success message
    if (r->tipo == ResultadoNFe::Tipo::Autorizada) {
        // Only an authorised note is mailed. An empty text covers both a mail sent and no mail
        // wanted, so the flow goes on to the usual success message.
        if (const QString erro = EnviarEmailAutomatico(numero); !erro.isEmpty()) {
            MostrarErroTransmissao(kErroTransmissaoNota + erro);
            return;
        }
    }
    // Failures recognised as transmission errors go to the error form instead of a plain message
    // box. Other answers, refusals included, are left to Mostrar.
    if (r->tipo != ResultadoNFe::Tipo::Autorizada && ErroDeTransmissao(r->mensagem)) {
        MostrarErroTransmissao(r->mensagem);
        return;
    }
    Mostrar(*r);
}

void TFrmGerenciarNFE::MostrarErroTransmissao(const QString& mensagem)
{
    funcoes::FormErro(mensagem, kTelaTransmissaoNFe, this);
    // Mostrar is skipped on this path, so the list has to be reloaded here.
    Recarregar();
}

// Gives an empty text when there is nothing to complain about: automatic mail switched off, no
// address for the client, the prompt cancelled, or a SemAlteracao result. Otherwise it gives the
// reason, which TransmitirNota shows.
QString TFrmGerenciarNFE::EnviarEmailAutomatico(int numero)
{
    if (!m_parametros.enviarAutomaticamente)
        return QString();
    const QString endereco = m_gerencia.EmailAutomaticoDoCliente(numero);
    if (endereco.isEmpty())
        return QString();
    // the list shows the note authorised before its mail asks for the address and the message comes
    Recarregar();
    const auto r = EnviarEmailDaNota(numero, endereco);
    if (!r || r->tipo == ResultadoNFe::Tipo::SemAlteracao)
        return QString();
    // The fallback text keeps a failure without a message from looking like success, since the
    // caller tests only for an empty text.
    return r->mensagem.isEmpty() ? QStringLiteral("O e-mail da nota não foi enviado.") : r->mensagem;
}

void TFrmGerenciarNFE::ConsultarSefaz()
{
    const LinhaNFe* l = Atual();
    if (!l)
        return;
    const int numero = l->numero;
    // The long time is passed only when a worker runs the call; without one the value is 0.
    const int tempo = m_trabalhador ? kTempoConsultaLongaMs : 0;
    TFrmConsultaNFe janela(numero, l->chave, [this, numero, tempo] {
        return Chamar<ConsultaFeita>([numero, tempo](TransmissaoNFe& m) { return ConsultaNFE(m, numero, tempo); });
    }, this);
    // The hook takes the place of exec(). The window lives on this stack frame, so the hook must
    // be done with it before it returns.
    if (aoAbrirConsulta)
        aoAbrirConsulta(janela);
    else
        janela.exec();
    // The consultation may have stored a new answer, so the grid is read again even though the
    // window has already shown it.
    Recarregar();
}

void TFrmGerenciarNFE::Cancelar()
{
    const LinhaNFe* l = Atual();
    if (!l)
        return;
    const int numero = l->numero;
    // A notice only: it appears for a note issued before today and the question still follows. A
    // note issued today goes straight to the question.
    if (l->emissao < QDate::currentDate())
        funcoes::Alerta(QStringLiteral("Verifique o prazo de Cancelamento da NFe no seu estado.\rNotas fiscais canceladas fora "
                                       "do prazo podem gerar multas!"));
    if (!funcoes::Pergunta(QStringLiteral("Tem Certeza que Deseja Cancelar a nota Selecionada?")))
        return;
    const auto justificativa = m_pedirTexto(QStringLiteral("WebServices Eventos: Cancelamento"), QStringLiteral("Justificativa"));
    // Cancel at the prompt ends here with nothing sent. The length of the text is not checked in
    // this method.
    if (!justificativa)
        return;
    const QString texto = *justificativa;
    ChamarEMostrar([numero, texto](TransmissaoNFe& m) { return m.Cancelar(numero, texto); });
}

void TFrmGerenciarNFE::Inutilizar()
{
    const QString legenda = QStringLiteral("WebServices inutilização ");
    // each number is checked at its own box and asked again there; a short justification is asked
    // again alone, the numbers typed kept
    const auto numero = [&](const QString& rotulo) -> std::optional<int> {
        for (;;) {
            const auto texto = m_pedirTexto(legenda, rotulo);
            if (!texto)
                return std::nullopt;
            bool ok = false;
            // Surrounding spaces are accepted, so " 12 " gives 12, while "abc", "0" and "-3" bring
            // the error and the same box again. Cancel is the only other way out of the loop.
            const int n = texto->trimmed().toInt(&ok);
            if (ok && n > 0)
                return n;
            funcoes::Erro(QStringLiteral("Número inválido."));
        }
    };
    const auto de = numero(QStringLiteral("Número inicial"));
    if (!de)
        return;
    const auto ate = numero(QStringLiteral("Número Final"));
    if (!ate)
        return;
    std::optional<QString> justificativa;
    for (;;) {
        justificativa = m_pedirTexto(legenda, QStringLiteral("Justificativa"));
        if (!justificativa)
            return;
        // Measured without the surrounding spaces, so fifteen blanks count as none.
        if (justificativa->trimmed().size() >= 15)
            break;
        funcoes::Alerta(kJustificativaCurtaNFe);
    }
    const QString texto = *justificativa;
    // The function sent to Chamar carries its own copies of the range, the text and the
    // parameters, so it needs nothing from this window while it runs.
    const ParametrosGerenciaNFe p = m_parametros;
    const int inicial = *de, final = *ate;
    ChamarEMostrar([inicial, final, texto, p](TransmissaoNFe& m) { return m.Inutilizar(inicial, final, texto, p.serie, p.cnpj); });
}

void TFrmGerenciarNFE::CartaCorrecao()
{
    const int numero = NumeroAtual();
    if (!numero)
        return;
    // the note consulted first, so that the letters the authority holds and the table does not
    // (sent by another program) are stored before the window lists them; the answer is not shown
    if (!Chamar<ResultadoNFe>([numero](TransmissaoNFe& m) { return m.Consultar(numero); }))
        return;
    // Reached only when the consultation gave a result; with the worker busy the window does not
    // open. The copy supplies both the sending function and the mail texts.
    const ParametrosGerenciaNFe p = m_parametros;
    TFrmCartaCorrecaoNfe janela(
        m_gerencia, numero,
        [this, numero, p](const QString& texto) {
            // Sending from the letter's window goes back through this desk's Chamar, so it follows
            // the same busy rule. The result returns to that window, which tells the message
            // itself, and so Mostrar is not used.
            return Chamar<ResultadoNFe>([numero, texto, p](TransmissaoNFe& m) {
                return m.EnviarCartaCorrecao(numero, texto, p.cnpj, p.cUF);
            });
        },
        p.assunto, p.mensagem, p.copiaSuporte, this);
    // The letter's window has a working prompt of its own, so it is replaced only by one that can
    // be called.
    if (m_pedirTextoInicial)
        janela.SetPedirTextoInicial(m_pedirTextoInicial);
    janela.SetPedirPasta(m_pedirPasta);
    janela.SetDefinirPastaPDF(m_definirPastaPDF);
    janela.SetAlterarTextos(p.alterarAssunto);
    // the correction typed right behind the click that opened it is the letter's
    funcoes::ExecutarModalDigitado(janela);
    // The window may have sent a letter, so the list is read again however it was closed.
    Recarregar();
}

void TFrmGerenciarNFE::ImprimirDanfe()
{
    if (const auto numeros = NumerosSelecionados(); !numeros.empty())
        Mostrar(m_gerencia.ImprimirDanfe(numeros));
}

void TFrmGerenciarNFE::PreVisualizar()
{
    if (const int numero = NumeroAtual())
        Mostrar(m_gerencia.PreVisualizarDanfe(numero));
}

// Asks for the folder and passes it on through m_definirPastaPDF before the file is made, because
// the PDF calls do not take it as an argument. False means the prompt was cancelled, and the
// caller must then stop.
bool TFrmGerenciarNFE::EscolherPastaPDF()
{
    const QString pasta = m_pedirPasta(QStringLiteral("Selecione A Pasta onde Deseja Salvar o PDF"));
    if (pasta.isEmpty())
        return false;
    if (m_definirPastaPDF)
        m_definirPastaPDF(pasta);
    return true;
}

void TFrmGerenciarNFE::SalvarPDF()
{
    // The selection is tested first, so no folder is asked for when there is nothing to save.
    if (const auto numeros = NumerosSelecionados(); !numeros.empty() && EscolherPastaPDF())
        Mostrar(m_gerencia.SalvarPDF(numeros));
}

void TFrmGerenciarNFE::ExportarXML()
{
    const std::vector<int> numeros = NumerosSelecionados();
    if (numeros.empty())
        return;
    // Here the folder goes along as an argument and the PDF folder is left as it was.
    const QString pasta = m_pedirPasta(QStringLiteral("Selecione A Pasta onde Deseja Salvar o XML"));
    if (pasta.isEmpty())
        return;
    Mostrar(m_gerencia.ExportarXML(numeros, pasta));
}

void TFrmGerenciarNFE::ImprimirCancelamento()
{
    if (const int numero = NumeroAtual())
        Mostrar(m_gerencia.ImprimirCancelamento(numero));
}

void TFrmGerenciarNFE::ImprimirCartaCorrecao(bool pdf)
{
    const int numero = NumeroAtual();
    if (!numero)
        return;
    // The latest letter is the one before the next free sequence: if the next is 4, letter 3 is
    // offered. If the next is 1, the result is 0 and the note has no letter to print.
    const int ultima = m_gerencia.ProximaSequenciaCCe(numero) - 1;
    if (ultima < 1) {
        funcoes::Alerta(QStringLiteral("Arquivo não encontrado, favor entre em contato com o seu programador"));
        return;
    }
    const auto seq = m_pedirTextoInicial(QStringLiteral("Carta de Correção da NFe"), QStringLiteral("Sequência:"),
                                         QString::number(ultima));
    if (!seq)
        return;
    if (pdf && !EscolherPastaPDF())
        return;
    Mostrar(m_gerencia.ImprimirCartaCorrecao(numero, seq->trimmed().toInt(), pdf));
}

void TFrmGerenciarNFE::DuplicarNota()
{
    const int numero = NumeroAtual();
    if (!numero || !funcoes::Pergunta(QStringLiteral("Deseja Duplicar está nota?")))
        return;
    int novo = 0;
    try {
        novo = DuplicacaoNFe(m_lista.Conexao(), m_lista.Loja(), m_geraSequencia).Duplicar(numero);
    } catch (const std::exception& e) {
        // a copy that may stand is never told failed: duplicated again, the note would stand twice
        funcoes::Erro(funcoes::MensagemFalhaGravacao(
            e, funcoes::MensagemErroUsuario(e),
            {QStringLiteral("a nota nº %1 era duplicada").arg(numero), QStringLiteral("a cópia foi gravada"),
             QStringLiteral("as últimas notas da lista"), QStringLiteral("duplicar de novo"), {}}));
        return;
    }
    // A number of 0 means nothing was duplicated, which is told apart from the failures that
    // arrive as exceptions.
    if (!novo) {
        funcoes::Alerta(QStringLiteral("Nenhuma nota Selecionada"));
        return;
    }
    Recarregar();
    // The reload puts the focus back on the source note, so it is moved to the last row, where the
    // copy is expected: row 11 of a list of 12.
    if (!m_linhas.empty())
        m_grade->setCurrentCell(int(m_linhas.size()) - 1, 0);
}

void TFrmGerenciarNFE::EnviarPorEmail()
{
    const int numero = NumeroAtual();
    if (!numero)
        return;
    // The client's address is only the starting value of the prompt. Cancel gives no result, so
    // nothing is told and the list is not reloaded.
    if (const auto r = EnviarEmailDaNota(numero, m_gerencia.EmailDoCliente(numero)))
        Mostrar(*r);
}

// Shared by the mail button and the automatic mail. It gives nothing only when the address prompt
// is cancelled; a failure to send comes back as a result with its message, and each caller decides
// how to tell it.
std::optional<ResultadoNFe> TFrmGerenciarNFE::EnviarEmailDaNota(int numero, const QString& endereco)
{
    const auto para = m_pedirTextoInicial(QStringLiteral("Enviar Email"), QStringLiteral("Email de destino"), endereco);
    if (!para)
        return std::nullopt;
    QString assunto = m_parametros.assunto;
    QString mensagem = m_parametros.mensagem;
    if (m_parametros.alterarAssunto) {
        // Cancel keeps the parameter's text
        if (const auto a = m_pedirTexto(QStringLiteral("Enviar Email"), QStringLiteral("Assunto do Email")))
            assunto = *a;
        if (const auto t = m_pedirTexto(QStringLiteral("Enviar Email"), QStringLiteral("Mensagem do Email")))
            mensagem = *t;
    }
    return m_gerencia.EnviarPorEmail(numero, *para, assunto, mensagem);
}

void TFrmGerenciarNFE::GerarDuplicata()
{
    const int numero = NumeroAtual();
    if (!numero)
        return;
    Duplicatas d;
    try {
        d = MontarDuplicatas(m_lista.Conexao(), m_lista.Loja(), numero, m_parametros.logo);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    // With no report there is nothing to print, and recusa says why. This is a normal answer,
    // shown as a notice, unlike the exception above.
    if (!d.relatorio) {
        funcoes::Aviso(d.recusa);
        return;
    }
    const report::ResultadoSaida r = report::executar(*d.relatorio, report::ConfiguracaoSaida{});
    if (!r.erro.isEmpty())
        funcoes::Erro(r.erro);
}

void TFrmGerenciarNFE::ExcluirNota()
{
    const LinhaNFe* l = Atual();
    // Its button is not governed by AtualizarBotoes, so the state is checked here. A note in any
    // state but EmDigitacao is left alone without a message.
    if (!l || l->situacao != Situacao::EmDigitacao)
        return;
    const int numero = l->numero;
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente excluir essa nota que está em digitação?")))
        return;
    try {
        // A refusal comes back as text and is told as a notice, while a failure arrives as an
        // exception. The list is reloaded after either one.
        QString recusa;
        ExcluirNotaEmDigitacao(m_lista.Conexao(), m_lista.Loja(), numero, &recusa, m_gerencia.Diario().Estacao());
        if (!recusa.isEmpty())
            funcoes::Aviso(recusa);
    } catch (const std::exception& e) {
        funcoes::Erro(QStringLiteral("Erro no momento de excluir a numeração selecionada!\rErro: ")
                      + funcoes::MensagemErroUsuario(e));
    }
    Recarregar();
}

void TFrmGerenciarNFE::ResolverPendencias()
{
    const auto resolvidas = Chamar<std::vector<TransmissaoNFe::PendenciaResolvida>>(
        [](TransmissaoNFe& m) { return m.ResolverPendencias(); });
    // No result leaves in silence, whereas an empty list of resolved items goes on and says there
    // was nothing pending.
    if (!resolvidas)
        return;
    QStringList linhas;
    // One line for each item, with its operation, number and outcome. A closed item without a
    // message reads "resolvida"; one still open shows its message just as it came.
    for (const TransmissaoNFe::PendenciaResolvida& p : *resolvidas)
        linhas << QStringLiteral("%1 %2: %3")
                      .arg(LegendaOperacao(p.operacao.tipo))
                      .arg(p.operacao.numero)
                      .arg(p.fechada ? (p.resultado.mensagem.isEmpty() ? QStringLiteral("resolvida") : p.resultado.mensagem)
                                     : p.resultado.mensagem);
    funcoes::Alerta(linhas.isEmpty() ? QStringLiteral("Nenhuma pendência.") : linhas.join(QLatin1Char('\n')));
    Recarregar();
}

}  // namespace nfedesk
