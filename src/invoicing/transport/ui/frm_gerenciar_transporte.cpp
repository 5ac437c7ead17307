/*
 * Drives the management window for CT-e and MDF-e: it lists a period's documents in a grid and
 * offers the actions the current row allows. The descriptor m_d picks titles, buttons and defaults
 * for one of the two documents. Listar fills m_linhas and the grid together, and grid row i stands
 * for m_linhas[i] wherever the current row is looked up. Most actions read the current number, ask
 * for what they need, run on the shared worker and list again. Executar is the common path for
 * actions that return a ResultadoTransporte; the others call the worker themselves because they
 * use the answer differently.
 */
#include "invoicing/transport/ui/frm_gerenciar_transporte.h"

#include "invoicing/nfe/ui/painel_espera_nfe.h"
#include "invoicing/transport/ui/dlg_encerramento_mdfe.h"
#include "invoicing/transport/ui/frm_consulta_transporte.h"
#include "invoicing/transport/ui/frm_mdfe_encerrados.h"
#include "invoicing/transport/gerencia_cte.h"
#include "invoicing/transport/entrada_cte.h"
#include "invoicing/transport/gerencia_mdfe.h"
#include "shell/email/promocao.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace transportdesk {

using Tipo = ResultadoTransporte::Tipo;

// The worker must hold the desk that matches `d`: Inutilizar, Duplicar and Encerrar cast its
// GerenciaTransporte to the CT-e or MDF-e class on the strength of m_d.documento alone. The
// constructor does not list, so the grid stays empty until Listar runs.
TFrmGerenciarTransporte::TFrmGerenciarTransporte(const Descritor& d, QSqlDatabase db,
                                                 nfedesk::Trabalhador<GerenciaTransporte>& trabalhador, QWidget* parent)
    : QWidget(parent), m_d(d), m_db(std::move(db)), m_trabalhador(trabalhador)
{
    setWindowTitle(d.documento == Documento::CTe ? QStringLiteral("Gerenciamento de Cte (Conhecimento de Transporte eletrônico)")
                                                 : QStringLiteral("Gerenciamento de MDFe (Manifesto de Documentos Fiscais eletrônico)"));
    // Gives nullopt when the user cancels and a string, perhaps empty, when they confirm. Callers
    // rely on the difference: cancelling stops an action, while an empty text goes on to its
    // checks.
    m_pedirTexto = [this](const QString& legenda, const QString& rotulo) -> std::optional<QString> {
        bool ok = false;
        const QString v = QInputDialog::getText(this, legenda, rotulo, QLineEdit::Normal, QString(), &ok);
        if (!ok) return std::nullopt;
        return v;
    };
    m_pedirPasta = [this](const QString& legenda) {
        return QFileDialog::getExistingDirectory(this, legenda, QString(), QFileDialog::ShowDirsOnly);
    };
    // The hooks set here are defaults that a caller may replace. A nullopt from this one means the
    // user gave up closing the manifest.
    pedirEncerramento = [this](int, const LocalEncerramento& proposto) {
        return TDlgEncerramentoMDFe::Perguntar(m_db, proposto, this);
    };
    mostrarSituacao = [this](int numero, const SituacaoConsultada& s) {
        TFrmConsultaTransporte janela(m_d, numero, s, this);
        janela.exec();
    };
    auto* raiz = new QVBoxLayout(this);
    paginaPeriodo(raiz);
    paginaGrade(raiz);
    paginaBotoes(raiz);
    // The waiting panel must exist before conectar, whose aoMudar callback uses it, and the three
    // page builders must run first because conectar connects their widgets without creating any.
    m_espera = new nfedesk::PainelEsperaNFe(this);
    conectar();
    resize(1300, 700);
}

// The worker is held by reference and its callback captures this window, so the callback is
// dropped here. Otherwise a later change of the worker's state would call into a destroyed window.
// It also means the worker has to outlive the window.
TFrmGerenciarTransporte::~TFrmGerenciarTransporte() { m_trabalhador.aoMudar = nullptr; }

void TFrmGerenciarTransporte::paginaPeriodo(QVBoxLayout* raiz)
{
    auto* l = new QHBoxLayout;
    l->addWidget(new QLabel(m_d.documento == Documento::CTe ? QStringLiteral("Mostrar CTes do Periodo") : QStringLiteral("Mostrar MDF-e do Periodo"), this));
    // The CT-e period starts as today alone, the MDF-e one 15 days back: opened on 20 March, it
    // runs from 5 to 20 March.
    m_de = new QDateEdit(QDate::currentDate().addDays(m_d.documento == Documento::CTe ? 0 : -15), this);
    m_ate = new QDateEdit(QDate::currentDate(), this);
    l->addWidget(new QLabel(QStringLiteral("De:"), this));
    l->addWidget(m_de);
    l->addWidget(new QLabel(QStringLiteral("Ate:"), this));
    l->addWidget(m_ate);
    for (QDateEdit* e : {m_de, m_ate}) {
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setCalendarPopup(true);
    }
    if (m_d.documento == Documento::CTe) {
        l->addWidget(new QLabel(QStringLiteral("Pesquisar Por: Número  Valor Da Pesquisa:"), this));
    } else {
        l->addWidget(new QLabel(QStringLiteral("Pesquisar Por:"), this));
        // Created for the MDF-e only, so Listar tests the pointer before using it. Listar also
        // depends on the order of the items: index 1 is the document type.
        m_pesquisarPor = new QComboBox(this);
        m_pesquisarPor->addItems({QStringLiteral("Número"), QStringLiteral("Tipo Documento")});
        l->addWidget(m_pesquisarPor);
        l->addWidget(new QLabel(QStringLiteral("Valor Da Pesquisa:"), this));
    }
    m_pesquisa = new QLineEdit(this);
    l->addWidget(m_pesquisa);
    m_pesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    l->addWidget(m_pesquisar);
    l->addStretch();
    raiz->addLayout(l);
}

void TFrmGerenciarTransporte::paginaGrade(QVBoxLayout* raiz)
{
    m_grade = new QTableWidget(this);
    QStringList titulos{QStringLiteral("Número"), QStringLiteral("Emissão"), QStringLiteral("Status")};
    // the CT-e's first column duplicates its row
    if (m_d.documento == Documento::CTe) titulos.prepend(QStringLiteral("Duplicar"));
    // The titles fix the column count, and Listar builds its cells in the same order. With
    // "Duplicar" in front, the CT-e's number is in column 1, while the MDF-e's is in column 0.
    titulos << TitulosTransporte(m_d);
    m_grade->setColumnCount(int(titulos.size()));
    m_grade->setHorizontalHeaderLabels(titulos);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(m_grade, 1);
}

void TFrmGerenciarTransporte::paginaBotoes(QVBoxLayout* raiz)
{
    // Each button also goes into m_botoes, which sets its place in the rows below and lets Botao
    // find it. The order of these calls is therefore the order on screen.
    const auto botao = [&](const QString& texto) {
        auto* b = new QPushButton(texto, this);
        m_botoes.push_back(b);
        return b;
    };
    const bool cte = m_d.documento == Documento::CTe;
    m_emitir = botao(QStringLiteral("Emitir"));
    m_transmitir = botao(QStringLiteral("Transmitir"));
    m_alterar = botao(QStringLiteral("Alterar"));
    m_exportar = botao(QStringLiteral("Exportar XML"));
    m_pdf = botao(QStringLiteral("Salvar PDF"));
    m_imprimir = botao(cte ? QStringLiteral("Imprimir DACTe") : QStringLiteral("Imprimir MDFe"));
    m_previsualizar = botao(cte ? QStringLiteral("&Pré Visualizar DACTe") : QStringLiteral("&Pré Visualizar MDFe"));
    m_cancelar = botao(cte ? QStringLiteral("Cancelar CTe") : QStringLiteral("Cancelar MDFe"));
    if (cte) {
        m_inutilizar = botao(QStringLiteral("Inutilizar"));
        m_inutilizar->setToolTip(QStringLiteral("Inutilizar o número de um CT-e que não será transmitido"));
    }
    if (!cte) m_encerrar = botao(QStringLiteral("Encerrar"));
    if (!cte) {
        m_email = botao(QStringLiteral("Enviar por Email"));
        m_email->setToolTip(QStringLiteral("Enviar o MDF-e por email"));
    }
    m_consulta = botao(QStringLiteral("Consulta Sefaz"));
    if (!cte) m_naoEncerradas = botao(QStringLiteral("Consulta Não Encerradas"));
    m_pendencias = botao(QStringLiteral("Resolver pendências"));
    // one row while they fit a 1366-pixel screen, else the document's actions over the queries
    const size_t porLinha = m_botoes.size() > 10 ? (m_botoes.size() + 1) / 2 : m_botoes.size();
    QHBoxLayout* l = nullptr;
    for (size_t i = 0; i < m_botoes.size(); ++i) {
        // A new row starts at each multiple of porLinha. The row just finished gets its stretch
        // first, and the last one gets it after the loop, so the buttons stay packed to the left.
        if (i % porLinha == 0) {
            if (l) l->addStretch();
            l = new QHBoxLayout;
            raiz->addLayout(l);
        }
        l->addWidget(m_botoes[i]);
    }
    if (l) l->addStretch();
}

// Connected after the widgets have their first values, so setting the initial dates does not
// trigger a listing. From then on a change of either date lists at once, while the search text
// waits for its button.
void TFrmGerenciarTransporte::conectar()
{
    connect(m_de, &QDateEdit::dateChanged, this, [this] { Listar(); });
    connect(m_ate, &QDateEdit::dateChanged, this, [this] { Listar(); });
    connect(m_pesquisar, &QPushButton::clicked, this, [this] { Listar(); });
    connect(m_grade, &QTableWidget::currentCellChanged, this, [this] { AtualizarBotoes(); });
    connect(m_transmitir, &QPushButton::clicked, this, [this] { Transmitir(); });
    // The hook is tested at the click, not here, because it can be set after construction. It
    // receives nullopt for a new document and the number for an existing one, as the double-click
    // below does.
    connect(m_emitir, &QPushButton::clicked, this, [this] {
        if (abrirEmissao) abrirEmissao(std::nullopt);
    });
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, [this] {
        if (const auto n = NumeroAtual(); n && abrirEmissao) abrirEmissao(n);
    });
    connect(m_alterar, &QPushButton::clicked, this, [this] { Alterar(); });
    connect(m_exportar, &QPushButton::clicked, this, [this] { Exportar(); });
    connect(m_pdf, &QPushButton::clicked, this, [this] { SalvarPDF(); });
    connect(m_imprimir, &QPushButton::clicked, this, [this] { Imprimir(false); });
    connect(m_previsualizar, &QPushButton::clicked, this, [this] { Imprimir(true); });
    connect(m_pendencias, &QPushButton::clicked, this, [this] { ResolverPendencias(); });
    connect(m_consulta, &QPushButton::clicked, this, [this] { ConsultarSefaz(); });
    if (m_cancelar) connect(m_cancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
    // Some buttons belong to one document only: "Inutilizar" to the CT-e, and "Encerrar", the
    // email and the open manifests query to the MDF-e. Their pointers are tested here and in
    // AtualizarBotoes.
    if (m_inutilizar) connect(m_inutilizar, &QPushButton::clicked, this, [this] { Inutilizar(); });
    if (m_encerrar) connect(m_encerrar, &QPushButton::clicked, this, [this] { Encerrar(); });
    if (m_email) connect(m_email, &QPushButton::clicked, this, [this] { EnviarPorEmail(); });
    if (m_naoEncerradas) connect(m_naoEncerradas, &QPushButton::clicked, this, [this] { ConsultarNaoEncerradas(); });
    m_trabalhador.aoMudar = [this](bool ocupado) { m_espera->Mostrar(ocupado); };
    if (m_d.documento == Documento::CTe) m_grade->installEventFilter(this);
}

// Compares the whole caption, including the "&" of the preview buttons, and gives null when
// nothing matches. While Imprimir runs, its button answers to "Imprimindo..." instead.
QPushButton* TFrmGerenciarTransporte::Botao(const QString& texto) const
{
    for (QPushButton* b : m_botoes)
        if (b->text() == texto) return b;
    return nullptr;
}

// Reads the period and the search, replaces m_linhas, rebuilds the grid and puts the selection
// back on the same document. If the query throws, m_linhas and the grid both keep their former
// contents, so they still agree.
void TFrmGerenciarTransporte::Listar()
{
    std::optional<int> numero;
    std::optional<QString> tipo;
    bool ok = false;
    const QString valor = m_pesquisa->text().trimmed();
    // At most one of the two filters is set. By type, "cte" becomes "CTE" and an empty text sets
    // none. By number, "123" sets 123, while "12a" or an empty text fails the conversion and sets
    // none.
    if (m_pesquisarPor && m_pesquisarPor->currentIndex() == 1) {
        if (!valor.isEmpty()) tipo = valor.toUpper();
    } else if (const int n = valor.toInt(&ok); ok) {
        numero = n;
    }
    // Must be taken before m_linhas is replaced: NumeroAtual uses the grid's current row as an
    // index into it, and afterwards that index could name another document.
    const std::optional<int> atual = NumeroAtual();
    try {
        m_linhas = ListarTransporte(m_db, m_d, m_de->date(), m_ate->date(), numero, tipo);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    // Only a search by type reports an empty result; an empty period or an unknown number just
    // leaves the grid empty.
    if (tipo && m_linhas.empty()) funcoes::Alerta(QStringLiteral("Não Existe  nenhum Registro Com Esses Parametros"));
    // Removing rows can move the current cell and so call AtualizarBotoes at once. It then already
    // reads the new m_linhas, and its range check covers a row past the end.
    m_grade->setRowCount(int(m_linhas.size()));
    for (int i = 0; i < int(m_linhas.size()); ++i) {
        const LinhaListaTransporte& x = m_linhas[size_t(i)];
        // A pending row shows the station that holds the pending operation in place of its
        // situation text. The colours below still come from the situation.
        QStringList v{QString::number(x.numero), x.emissao.toString(QStringLiteral("dd/MM/yyyy")),
                      x.pendente ? QStringLiteral("Pendente (estação %1)").arg(x.estacaoPendente) : m_d.TextoSituacao(x.situacao, x.status)};
        for (const QString& c : x.colunas) v << c;
        v << x.total.toStringBR(2, true);
        if (m_d.documento == Documento::CTe) {
            v.prepend(QString());
            auto* b = new QPushButton(QStringLiteral("Duplicar"), m_grade);
            b->setToolTip(QStringLiteral("Clique aqui para duplicar. (Ctrl+D na linha)"));
            b->setFocusPolicy(Qt::NoFocus);
            // The button keeps the document's number rather than the row's index, so it duplicates
            // its own row even when another one is selected.
            const int numero = x.numero;
            connect(b, &QPushButton::clicked, this, [this, numero] { Duplicar(numero); });
            m_grade->setCellWidget(i, 0, b);
        }
        const CoresLinha cores = m_d.Cores(x.situacao);
        for (int c = 0; c < m_grade->columnCount() && c < v.size(); ++c) {
            auto* item = new QTableWidgetItem(v[c]);
            item->setBackground(cores.fundo);
            item->setForeground(cores.texto);
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
            m_grade->setItem(i, c, item);
        }
        if (atual && *atual == x.numero) m_grade->setCurrentCell(i, 0);
    }
    // Falls back to the first row only when no row is current, so the selection restored in the
    // loop is kept.
    if (m_grade->currentRow() < 0 && !m_linhas.empty()) m_grade->setCurrentCell(0, 0);
    // Called explicitly because the current cell may not have moved, and then no signal fires even
    // though the situation of that row may have changed.
    AtualizarBotoes();
}

std::optional<int> TFrmGerenciarTransporte::NumeroAtual() const
{
    const int r = m_grade ? m_grade->currentRow() : -1;
    if (r < 0 || r >= int(m_linhas.size())) return std::nullopt;
    return m_linhas[size_t(r)].numero;
}

// Decides each button from the current row's situation, its pending mark and the hooks that are
// set. "Emitir" is hidden rather than disabled without its hook, so a hook set later shows only
// after the next refresh.
void TFrmGerenciarTransporte::AtualizarBotoes()
{
    const int r = m_grade->currentRow();
    Acoes a;
    if (r >= 0 && r < int(m_linhas.size())) a = m_d.AcoesPermitidas(m_linhas[size_t(r)].situacao);
    m_emitir->setVisible(static_cast<bool>(abrirEmissao));
    const bool linha = r >= 0 && r < int(m_linhas.size());
    // Cancelado is only a filler for when there is no row; the tests that use `s` also require
    // `linha`.
    const Situacao s = linha ? m_linhas[size_t(r)].situacao : Situacao::Cancelado;
    const bool pendente = linha && m_linhas[size_t(r)].pendente;
    // a CT-e being entered is generated and sent from here, and opened for editing as a generated one
    const bool emDigitacao = linha && !pendente && s == Situacao::EmDigitacao;
    m_transmitir->setEnabled(a.transmitir || (emDigitacao && m_d.documento == Documento::CTe));
    // A generated row has to be reopened through the worker first, while a row being entered goes
    // straight to the editor and so needs the alterarEmissao hook.
    m_alterar->setEnabled((linha && s == Situacao::Gerado) || (emDigitacao && alterarEmissao));
    m_exportar->setEnabled(a.exportar);
    m_pdf->setEnabled(a.salvarPdf);
    m_imprimir->setEnabled(a.imprimir && imprimir);
    m_previsualizar->setEnabled(a.previsualizar && imprimir);
    if (m_cancelar) m_cancelar->setEnabled(a.cancelar);
    if (m_inutilizar) m_inutilizar->setEnabled(a.inutilizar && !pendente);
    if (m_encerrar) m_encerrar->setEnabled(a.encerrar);
    if (m_email) m_email->setEnabled(a.email);
}

// Runs one action on the worker, shows its message by kind of result (error, notice or alert) and
// lists again. After an exception it also lists, so the grid shows whatever the action had already
// stored. When another call is running, the action is dropped without a message or a listing.
void TFrmGerenciarTransporte::Executar(const std::function<ResultadoTransporte(GerenciaTransporte&)>& acao)
{
    std::optional<ResultadoTransporte> r;
    try {
        r = m_trabalhador.Executar<ResultadoTransporte>(acao);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        Listar();
        return;
    }
    if (!r) return;  // a call already runs
    if (!r->mensagem.isEmpty()) {
        if (r->tipo == Tipo::Recusado || r->tipo == Tipo::Rejeitado || r->tipo == Tipo::NaoGravado) funcoes::Erro(r->mensagem);
        else if (Sucesso(r->tipo)) funcoes::Aviso(r->mensagem);
        else funcoes::Alerta(r->mensagem);
    }
    Listar();
}

std::optional<Situacao> TFrmGerenciarTransporte::SituacaoAtual() const
{
    const int r = m_grade ? m_grade->currentRow() : -1;
    if (r < 0 || r >= int(m_linhas.size())) return std::nullopt;
    return m_linhas[size_t(r)].situacao;
}

// Tells whether the document is open in this station's entry window, and in that case has already
// shown the alert, so callers simply return on true. `acao` completes the sentence, such as
// "transmiti-lo". Without the hook, nothing is considered open.
bool TFrmGerenciarTransporte::DigitadoNaEmissao(int numero, const QString& acao)
{
    if (!numeroEmDigitacao || numeroEmDigitacao() != numero) return false;
    funcoes::Alerta(QStringLiteral("O %1 %2 está sendo digitado na emissão: gere-o ou feche a emissão antes de %3.")
                        .arg(QString::fromUtf8(m_d.sigla))
                        .arg(numero)
                        .arg(acao));
    return true;
}

// A generated document goes straight to the worker. A CT-e still being entered passes three gates
// first: not open in this station's entry, not in use at another station, and valid. Only then is
// it generated and sent.
void TFrmGerenciarTransporte::Transmitir()
{
    const auto n = NumeroAtual();
    if (!n) return;
    if (m_d.documento == Documento::CTe && SituacaoAtual() == Situacao::EmDigitacao) {
        if (DigitadoNaEmissao(*n, QStringLiteral("transmiti-lo"))) return;
        // the entry's own checks first, then generated and sent in one go; the row held meanwhile,
        // so no other station's entry starts typing into what is being signed
        std::unique_ptr<EntradaCTe> entrada;
        try {
            entrada = std::make_unique<EntradaCTe>(m_db);
            if (!entrada->Abrir(*n)) return Listar();
            if (entrada->EmOutraEstacao()) {
                funcoes::Alerta(EmUsoNaEmissao(m_d, *n, QStringLiteral("transmiti-lo")));
                return;
            }
            if (const auto falha = entrada->Validar()) {
                funcoes::Alerta(falha->mensagem + QStringLiteral("\n\nUse Alterar para completar o CT-e %1.").arg(*n));
                return;
            }
        } catch (const std::exception& e) {
            funcoes::Erro(funcoes::MensagemErroUsuario(e));
            return;
        }
        // Both steps share one worker call. When generating does not end in Gerado, its own result
        // comes back and Executar shows it; sending is not tried. `entrada` is declared outside
        // the try block so that it lives until this call has returned.
        Executar([n](GerenciaTransporte& m) {
            const ResultadoTransporte g = m.Gerar(*n);
            return g.tipo == Tipo::Gerado ? m.Transmitir(*n) : g;
        });
        return;
    }
    Executar([n](GerenciaTransporte& m) { return m.Transmitir(*n); });
}

// Opens the current document for editing. A row being entered goes directly to the hook at the
// end; a generated one must first be reopened by the worker, and any other situation does nothing.
// It does not use Executar because the result decides whether editing follows.
void TFrmGerenciarTransporte::Alterar()
{
    const auto n = NumeroAtual();
    if (!n) return;
    const auto s = SituacaoAtual();
    if (s == Situacao::Gerado) {
        std::optional<ResultadoTransporte> r;
        try {
            r = m_trabalhador.Executar<ResultadoTransporte>([n](GerenciaTransporte& m) { return m.Alterar(*n); });
        } catch (const std::exception& e) {
            funcoes::Erro(funcoes::MensagemErroUsuario(e));
            return Listar();
        }
        if (!r) return;
        if (r->tipo == Tipo::Recusado || r->tipo == Tipo::NaoGravado) {
            funcoes::Erro(r->mensagem);
            return Listar();
        }
        // SemAlteracao is the outcome that lets the method go on to the editor; every other one
        // returns before it.
        if (r->tipo != Tipo::SemAlteracao) {
            // the authority already had it: recorded, not reopened
            funcoes::Aviso(r->mensagem);
            return Listar();
        }
        Listar();
    } else if (s != Situacao::EmDigitacao) {
        return;
    }
    if (alterarEmissao) alterarEmissao(*n);
}

void TFrmGerenciarTransporte::Cancelar()
{
    const auto n = NumeroAtual();
    if (!n) return;
    const auto justificativa = m_pedirTexto(QStringLiteral("WebServices Eventos: Cancelamento"), QStringLiteral("Justificativa"));
    if (!justificativa) return;
    // Spaces at the ends do not count towards the 15 characters: ten letters followed by five
    // spaces are refused, fifteen letters pass.
    if (justificativa->trimmed().size() < 15) {
        funcoes::Alerta(kJustificativaCurta);
        return;
    }
    const QString j = *justificativa;
    Executar([n, j](GerenciaTransporte& m) { return m.Cancelar(*n, j); });
}

// The CT-e is opened through EntradaCTe before any question is asked, so it stays held while the
// user types the reason and confirms, and until the worker has answered. Each early return
// releases it with `entrada`.
void TFrmGerenciarTransporte::Inutilizar()
{
    const auto n = NumeroAtual();
    if (!n || m_d.documento != Documento::CTe) return;
    if (DigitadoNaEmissao(*n, QStringLiteral("inutilizá-lo"))) return;
    // held while it is voided: no other station's entry starts typing into it
    std::unique_ptr<EntradaCTe> entrada;
    try {
        entrada = std::make_unique<EntradaCTe>(m_db);
        if (!entrada->Abrir(*n)) return Listar();
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    if (entrada->EmOutraEstacao()) {
        funcoes::Alerta(EmUsoNaEmissao(m_d, *n, QStringLiteral("inutilizá-lo")));
        return;
    }
    const auto justificativa = m_pedirTexto(QStringLiteral("Inutilizar Numeração"), QStringLiteral("Justificativa"));
    if (!justificativa) return;
    if (justificativa->trimmed().size() < 15) {
        funcoes::Alerta(kJustificativaCurta);
        return;
    }
    if (!funcoes::Pergunta(QStringLiteral("Confirma a inutilização do número %1? O CT-e não poderá mais ser gerado nem transmitido.")
                               .arg(*n)))
        return;
    const QString j = *justificativa;
    // The cast is valid because the method has already returned for any document other than the
    // CT-e.
    Executar([n, j](GerenciaTransporte& m) { return static_cast<GerenciaCTe&>(m).Inutilizar(*n, j); });
}

void TFrmGerenciarTransporte::Encerrar()
{
    const auto n = NumeroAtual();
    if (!n || m_d.documento != Documento::MDFe) return;
    LocalEncerramento proposto;
    try {
        proposto = EncerramentoProposto(m_db, *n);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    // Without the hook the proposed place is used as it is. With it, the user may change the
    // place, or cancel, which ends the action.
    const std::optional<LocalEncerramento> local = pedirEncerramento ? pedirEncerramento(*n, proposto) : proposto;
    if (!local) return;
    Executar([n, local](GerenciaTransporte& m) { return static_cast<GerenciaMDFe&>(m).Encerrar(*n, local); });
}

// Keeps a single window of open manifests: while one exists it is brought to the front instead of
// opening a second.
void TFrmGerenciarTransporte::ConsultarNaoEncerradas()
{
    if (m_d.documento != Documento::MDFe) return;
    if (naoEncerradas) {
        naoEncerradas->raise();
        naoEncerradas->activateWindow();
        return;
    }
    auto* janela = new TFrmMDFeEncerrados(m_db, m_trabalhador, this);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, unlike exec(), so the listing has to wait for the dialog's finished
    // signal.
    connect(janela, &QDialog::finished, this, [this] { Listar(); });
    naoEncerradas = janela;
    janela->open();
}

bool TFrmGerenciarTransporte::eventFilter(QObject* o, QEvent* e)
{
    // Ctrl+D on a CT-e row: its duplicate column by the keyboard
    if (o == m_grade && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // The modifiers must be exactly Ctrl, so Ctrl+Shift+D passes on to the grid. Ctrl+D is
        // consumed even when there is no current row.
        if (k->key() == Qt::Key_D && k->modifiers() == Qt::ControlModifier) {
            if (const auto n = NumeroAtual()) Duplicar(*n);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TFrmGerenciarTransporte::Duplicar(int numero)
{
    if (m_d.documento != Documento::CTe) return;
    if (!funcoes::Pergunta(QStringLiteral("Deseja duplicar o CTe selecionado?"))) return;
    std::optional<int> novo;
    try {
        novo = m_trabalhador.Executar<int>([numero](GerenciaTransporte& m) { return static_cast<GerenciaCTe&>(m).Duplicar(numero); });
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    if (!novo) return;  // a call already runs
    funcoes::Aviso(QStringLiteral("CTe duplicado com o número %1.").arg(*novo));
    Listar();
    // Finds the copy by its number, since its position in the new list is not known. If the period
    // or the search leaves it out, the selection stays where Listar put it. Column 1 is the
    // number, as column 0 holds the button.
    for (int i = 0; i < int(m_linhas.size()); ++i)
        if (m_linhas[size_t(i)].numero == *novo) m_grade->setCurrentCell(i, 1);
}

void TFrmGerenciarTransporte::Exportar()
{
    const auto n = NumeroAtual();
    if (!n) return;
    const QString pasta = m_pedirPasta(QStringLiteral("Selecione A Pasta onde Deseja Salvar o XML"));
    if (pasta.isEmpty()) return;
    Executar([n, pasta](GerenciaTransporte& m) { return m.Exportar(*n, pasta); });
}

// Asks the worker for the document's situation, shows any message and then the answer. The default
// mostrarSituacao is modal, so the grid is listed again only after that window closes.
void TFrmGerenciarTransporte::ConsultarSefaz()
{
    const auto n = NumeroAtual();
    if (!n) return;
    std::optional<SituacaoConsultada> s;
    try {
        s = m_trabalhador.Executar<SituacaoConsultada>([n](GerenciaTransporte& m) { return m.Consultar(*n); });
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    if (!s) return;
    if (!s->mensagem.isEmpty()) funcoes::Alerta(s->mensagem);
    if (mostrarSituacao) mostrarSituacao(*n, *s);
    Listar();
}

void TFrmGerenciarTransporte::SalvarPDF()
{
    const auto n = NumeroAtual();
    if (!n) return;
    const QString pasta = m_pedirPasta(QStringLiteral("Selecione A Pasta onde Deseja Salvar o PDF"));
    // An empty path means the folder dialog was cancelled. Here that raises an alert, whereas
    // Exportar returns silently.
    if (pasta.isEmpty()) {
        funcoes::Alerta(QStringLiteral("Favor selecione o local onde deseja salvar o PDF"));
        return;
    }
    Executar([n, pasta](GerenciaTransporte& m) { return m.SalvarPDF(*n, pasta); });
}

// Printing goes through the `imprimir` hook directly, not through the worker. The button is
// disabled and its caption changed meanwhile, which is why the original caption is saved first.
void TFrmGerenciarTransporte::Imprimir(bool previsualizar)
{
    const auto n = NumeroAtual();
    if (!n || !imprimir) return;
    QPushButton* b = previsualizar ? m_previsualizar : m_imprimir;
    const QString legenda = b->text();
    b->setEnabled(false);
    b->setText(QStringLiteral("Imprimindo..."));
    ResultadoTransporte r;
    try {
        r = imprimir(*n, previsualizar);
    } catch (const std::exception& e) {
        // An exception becomes a refused result, so the caption and the buttons are restored on
        // the same path as after a normal return. AtualizarBotoes then works out the enabled state
        // again from the row.
        r = ResultadoTransporte::De(ResultadoTransporte::Tipo::Recusado, funcoes::MensagemErroUsuario(e));
    }
    b->setText(legenda);
    AtualizarBotoes();
    if (r.tipo == ResultadoTransporte::Tipo::Recusado) funcoes::Alerta(r.mensagem);
}

void TFrmGerenciarTransporte::EnviarPorEmail()
{
    const auto n = NumeroAtual();
    if (!n) return;
    try {
        QString recusa;
        // The row is read again from the database, not taken from m_linhas, so the decision rests
        // on its present state. It comes before the questions, so a refusal costs the user no
        // typing.
        if (!PodeEnviarPorEmail(m_d, LerLinhaTransporte(m_db, m_d, *n), &recusa)) {
            funcoes::Alerta(recusa);
            return;
        }
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    const QString titulo = QStringLiteral("Enviar Email");
    const auto para = m_pedirTexto(titulo, QStringLiteral("Email de destino"));
    if (!para) return;
    if (!UFuncoesGerais::EnderecoEmailValido(*para)) {
        funcoes::Alerta(kEmailDestinoInvalido);
        return;
    }
    QString assunto = parametrosEmail.assunto;
    QString mensagem = parametrosEmail.mensagem;
    // Cancelling here does not stop the sending, unlike cancelling the address: the configured
    // subject or message is kept. Confirming an empty text replaces it with an empty one.
    if (parametrosEmail.alterarAssunto)
        if (const auto a = m_pedirTexto(titulo, QStringLiteral("Assunto do Email"))) assunto = *a;
    if (parametrosEmail.alterarMensagem)
        if (const auto t = m_pedirTexto(titulo, QStringLiteral("Mensagem do Email"))) mensagem = *t;
    const QString destino = para->trimmed();
    Executar([n, destino, assunto, mensagem](GerenciaTransporte& m) { return m.EnviarPorEmail(*n, destino, assunto, mensagem); });
}

// Works on all the pending operations the worker resolves, whatever row is selected. The results
// are joined into one alert, a line each with the number and its message, and an empty list is
// reported as "Nenhuma pendência.".
void TFrmGerenciarTransporte::ResolverPendencias()
{
    std::optional<std::vector<GerenciaTransporte::PendenciaResolvida>> r;
    try {
        r = m_trabalhador.Executar<std::vector<GerenciaTransporte::PendenciaResolvida>>(
            [](GerenciaTransporte& m) { return m.ResolverPendencias(); });
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    if (!r) return;
    QStringList linhas;
    for (const auto& p : *r) linhas << QStringLiteral("%1: %2").arg(p.operacao.numero).arg(p.resultado.mensagem);
    funcoes::Alerta(linhas.isEmpty() ? QStringLiteral("Nenhuma pendência.") : linhas.join(QLatin1Char('\n')));
    Listar();
}

}  // namespace transportdesk
