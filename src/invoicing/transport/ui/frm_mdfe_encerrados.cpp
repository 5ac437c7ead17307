/*
 * Lists the manifests still open at the authority and closes them one at a time. The first showing
 * queues Consultar, which has the worker ask the authority and then calls Listar to fill the grid
 * from the table through m_db. Encerrar starts from a row's button, a double click or Enter; it
 * asks place and date, sends the closing to the worker and lists again. Grid row i stands for
 * m_linhas[i], so the two are refilled together.
 */
#include "invoicing/transport/ui/frm_mdfe_encerrados.h"

#include "invoicing/transport/ui/dlg_encerramento_mdfe.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace transportdesk {

using Tipo = ResultadoTransporte::Tipo;

TFrmMDFeEncerrados::TFrmMDFeEncerrados(QSqlDatabase db, nfedesk::Trabalhador<GerenciaTransporte>& trabalhador, QWidget* parent)
    : QDialog(parent), m_db(db), m_trabalhador(trabalhador)
{
    setWindowTitle(QStringLiteral("Consulta MDFes não encerrados"));
    // The default ignores the number, which is there for a replacement function to use; an empty
    // answer makes Encerrar stop.
    pedirLocal = [this](int, const LocalEncerramento& proposto) { return TDlgEncerramentoMDFe::Perguntar(m_db, proposto, this); };
    auto* raiz = new QVBoxLayout(this);
    m_situacao = new QLabel(this);
    m_situacao->setObjectName(QStringLiteral("situacao"));
    raiz->addWidget(m_situacao);
    m_grade = new QTableWidget(this);
    m_grade->setColumnCount(4);
    m_grade->setHorizontalHeaderLabels({QStringLiteral("Chave de Acesso"), QStringLiteral("Número"), QStringLiteral("Protocolo"),
                                        QStringLiteral("Ações")});
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setTabKeyNavigation(false);
    for (int c = 0; c < 3; ++c) m_grade->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    // Key presses go to the grid, not to the dialog, so Enter on a row has to be caught here.
    m_grade->installEventFilter(this);
    raiz->addWidget(m_grade, 1);
    auto* botoes = new QHBoxLayout;
    m_consultar = new QPushButton(QStringLiteral("Consultar Novamente"), this);
    auto* sair = new QPushButton(QStringLiteral("Sair"), this);
    botoes->addWidget(m_consultar);
    botoes->addStretch();
    botoes->addWidget(sair);
    raiz->addLayout(botoes);
    connect(m_consultar, &QPushButton::clicked, this, [this] { Consultar(); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, [this](int linha) { Encerrar(linha); });
    resize(900, 420);
}

TFrmMDFeEncerrados::~TFrmMDFeEncerrados() = default;

void TFrmMDFeEncerrados::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A window hidden and shown again gets this event again; the flag is set before the timer
    // fires, so one query is queued at most.
    if (m_consultado) return;
    m_consultado = true;
    // the window painted first, then the authority asked
    QTimer::singleShot(0, this, [this] { Consultar(); });
}

void TFrmMDFeEncerrados::Consultar()
{
    std::optional<ResultadoTransporte> r;
    try {
        r = m_trabalhador.Executar<ResultadoTransporte>([](GerenciaTransporte& m) { return static_cast<GerenciaMDFe&>(m).ListarNaoEncerrados(); });
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    // r is empty when the call threw or the worker was busy. The list below is read in every case,
    // so rows stored earlier still appear.
    if (r) {
        m_situacao->setText(r->mensagem);
        if (r->tipo == Tipo::Rejeitado || r->tipo == Tipo::Recusado) funcoes::Erro(r->mensagem);
    }
    Listar();
}

void TFrmMDFeEncerrados::Listar()
{
    try {
        // If the read throws, m_linhas and the grid both keep their former rows and still match.
        m_linhas = LerNaoEncerrados(m_db);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    m_grade->setRowCount(int(m_linhas.size()));
    for (int i = 0; i < int(m_linhas.size()); ++i) {
        const NaoEncerrado& n = m_linhas[size_t(i)];
        m_grade->setItem(i, 0, new QTableWidgetItem(n.chave));
        m_grade->setItem(i, 1, new QTableWidgetItem(n.numero > 0 ? QString::number(n.numero) : QStringLiteral("-")));
        m_grade->setItem(i, 2, new QTableWidgetItem(n.protocolo));
        auto* b = new QPushButton(QStringLiteral("Encerrar"), m_grade);
        b->setToolTip(QStringLiteral("Efetuar Encerramento do MDF-e (Enter na linha)"));
        // Clicking the button leaves the focus in the grid, so Enter and the arrows go on working.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, i] { Encerrar(i); });
        m_grade->setCellWidget(i, 3, b);
    }
    if (!m_linhas.empty() && m_grade->currentRow() < 0) m_grade->setCurrentCell(0, 0);
    m_grade->setFocus();
}

void TFrmMDFeEncerrados::Encerrar(int linha)
{
    if (linha < 0 || linha >= int(m_linhas.size())) return;
    // A copy, so the row's data stays valid even if Listar replaces the vector while the question
    // is open.
    const NaoEncerrado n = m_linhas[size_t(linha)];
    std::optional<LocalEncerramento> local;
    if (n.numero > 0) {
        // a key without its own manifest is refused by the desk as it stands, nothing asked
        local = pedirLocal(n.numero, EncerramentoProposto(m_db, n.numero));
        if (!local) return;
    }
    std::optional<ResultadoTransporte> r;
    try {
        r = m_trabalhador.Executar<ResultadoTransporte>(
            [pk = n.pk, local](GerenciaTransporte& m) { return static_cast<GerenciaMDFe&>(m).EncerrarNaoEncerrado(pk, local); });
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    if (!r) return;  // a call already runs
    if (!r->mensagem.isEmpty()) {
        // Successes are shown as a notice, the three refusals as an error, and any other outcome
        // as a warning.
        if (Sucesso(r->tipo)) funcoes::Aviso(r->mensagem);
        else if (r->tipo == Tipo::Recusado || r->tipo == Tipo::Rejeitado || r->tipo == Tipo::NaoGravado) funcoes::Erro(r->mensagem);
        else funcoes::Alerta(r->mensagem);
    }
    Listar();
    // the authority's count said before the closing no longer holds: what is still open is the list
    if (Sucesso(r->tipo) || r->tipo == Tipo::SemAlteracao)
        m_situacao->setText(m_linhas.empty() ? QStringLiteral("Nenhum MDF-e em aberto na lista.")
                                             : QStringLiteral("%1 MDF-e em aberto na lista.").arg(m_linhas.size()));
}

bool TFrmMDFeEncerrados::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_grade && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // With an empty grid currentRow is -1, which Encerrar ignores. Returning true keeps
            // Enter from reaching the dialog, where it could press a default button.
            Encerrar(m_grade->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace transportdesk
