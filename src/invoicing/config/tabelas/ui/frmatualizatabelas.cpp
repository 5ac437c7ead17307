/*
 * Builds the window for updating the NCM, CEST and schema tables and connects its buttons to the
 * code that does the work. NCM and schema updates each obtain a fresh updater from atualizador(),
 * run it to the end on the interface thread, and pass the result to mostrar() for the message box.
 * The CEST import bypasses the updater and writes through the window's own database connection.
 * Since the event loop is not running during an update, the progress callbacks repaint their bars
 * themselves.
 */
#include "invoicing/config/tabelas/ui/frmatualizatabelas.h"

#include "platform/settings.h"
#include "schema/tabela_cest.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using fiscalconfig::PacoteEsquemas;
using fiscalconfig::ResultadoAtualizacao;

// The two readers are stored and not called here, so the state and the folder are fetched when an
// update starts and follow parameters changed while the window is open.
TFrmAtualizaTabelas::TFrmAtualizaTabelas(QSqlDatabase db, std::function<QString()> uf, std::function<QString()> pastaNfce,
                                         QWidget* parent)
    : QWidget(parent), db_(std::move(db)), uf_(std::move(uf)), pastaNfce_(std::move(pastaNfce))
{
    setObjectName(QStringLiteral("FrmAtualizaTabelas"));
    setWindowTitle(QStringLiteral("Atualizar Tabelas do Sistema"));
    // The file dialogs sit behind replaceable functions, so the handlers can run without opening
    // one. An empty path means that the user cancelled.
    EscolherArquivo = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Selecione o Arquivo"), platform::dataDir(),
                                            QStringLiteral("Arquivos De Excel (*.xls *.xlsx *.csv)"));
    };
    EscolherArquivoCest = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Selecione a tabela CEST"), platform::dataDir(),
                                            QStringLiteral("Arquivos CSV (*.csv *.txt)"));
    };
    auto* raiz = new QVBoxLayout(this);
    auto* ncm = new QGroupBox(QStringLiteral("Tabela NCM"), this);
    auto* ln = new QVBoxLayout(ncm);
    auto* tipo = new QGroupBox(QStringLiteral("Tipo Atualização"), ncm);
    auto* lt = new QHBoxLayout(tipo);
    // Both radio buttons have the same parent, which is what makes Qt treat them as mutually
    // exclusive.
    arquivo_ = new QRadioButton(QStringLiteral("Selecionar Arquivo"), tipo);
    online_ = new QRadioButton(QStringLiteral("Online"), tipo);
    online_->setChecked(true);
    lt->addWidget(arquivo_);
    lt->addWidget(online_);
    ln->addWidget(tipo);
    btnNcm_ = new QPushButton(QStringLiteral("Atualizar"), ncm);
    btnNcm_->setObjectName(QStringLiteral("BtnAtualizaNCM"));
    aguarde_ = new QLabel(QStringLiteral("AGUARDE..."), ncm);
    aguarde_->setVisible(false);
    progressoNcm_ = new QProgressBar(ncm);
    progressoNcm_->setValue(0);
    ln->addWidget(btnNcm_);
    ln->addWidget(aguarde_);
    ln->addWidget(progressoNcm_);
    raiz->addWidget(ncm);
    connect(btnNcm_, &QPushButton::clicked, this, [this] { BtnAtualizaNCMClick(); });
    const struct { const char* titulo; const char* nome; PacoteEsquemas pacote; } grupos[] = {
        {" Schemas NFe e NFCe", "BtnAtualizaGeneros", PacoteEsquemas::NFe},
        {" Schemas CTe", "cxButton1", PacoteEsquemas::CTe},
        {" Schemas MDFe", "cxButton2", PacoteEsquemas::MDFe},
    };
    // The bars are stored by position in `grupos`, but AtualizarEsquemas looks them up by the
    // numeric value of the package. The rows must therefore stay in the order of the
    // PacoteEsquemas values, or progress would show on another group's bar.
    for (int i = 0; i < 3; ++i) {
        auto* g = new QGroupBox(QString::fromLatin1(grupos[i].titulo), this);
        auto* lg = new QHBoxLayout(g);
        auto* b = new QPushButton(QStringLiteral("Atualizar"), g);
        b->setObjectName(QString::fromLatin1(grupos[i].nome));
        progressoEsquemas_[i] = new QProgressBar(g);
        progressoEsquemas_[i]->setRange(0, 100);
        progressoEsquemas_[i]->setValue(0);
        lg->addWidget(b);
        lg->addWidget(progressoEsquemas_[i]);
        raiz->addWidget(g);
        // Copied into a local so that the lambda holds the value itself; `grupos` is gone once the
        // constructor returns.
        const PacoteEsquemas p = grupos[i].pacote;
        connect(b, &QPushButton::clicked, this, [this, p] { AtualizarEsquemas(p); });
    }
    auto* cest = new QGroupBox(QStringLiteral("Tabela CEST"), this);
    auto* lc = new QHBoxLayout(cest);
    btnCest_ = new QPushButton(QStringLiteral("Importar CEST"), cest);
    btnCest_->setObjectName(QStringLiteral("BtnImportarCest"));
    lc->addWidget(btnCest_);
    lc->addWidget(new QLabel(QStringLiteral("Arquivo CSV: CEST; NCM; descrição; segmento"), cest), 1);
    raiz->addWidget(cest);
    connect(btnCest_, &QPushButton::clicked, this, [this] { ImportarCest(); });
    raiz->addStretch();
}

void TFrmAtualizaTabelas::ImportarCest()
{
    // Checking the function before the call makes an unset one behave like a cancelled dialog.
    const QString arquivo = EscolherArquivoCest ? EscolherArquivoCest() : QString();
    if (arquivo.isEmpty()) return;
    const esquema::LeituraCest l = esquema::LerArquivoCest(arquivo);
    // A reading error ends the import before the database is touched, which is why the message can
    // say that nothing was saved.
    if (!l.erro.isEmpty()) {
        funcoes::Alerta(QStringLiteral("A tabela CEST não foi importada; nada foi gravado.\r") + l.erro);
        return;
    }
    try {
        const esquema::ResultadoCest r = esquema::ImportarTabelaCest(db_, l.linhas);
        funcoes::Aviso(QStringLiteral("Tabela CEST importada: %1 linha(s) nova(s), %2 atualizada(s).")
                           .arg(r.novas)
                           .arg(r.atualizadas));
    } catch (const std::exception& e) {
        funcoes::Erro(QStringLiteral("A tabela CEST não foi importada; nada foi gravado.\r") + funcoes::MensagemErroUsuario(e));
    }
}

fiscalconfig::AtualizadorTabelas TFrmAtualizaTabelas::atualizador() const
{
    // Built for each action, so the update addresses are read again each time and not kept from
    // when the window opened.
    fiscalconfig::AtualizadorTabelas a(db_, platform::dataDir(), fiscalconfig::EnderecosAtualizacao::Ler());
    // Gives the updater a way to ask the user. The dialog stays in the window code, and the answer
    // goes back as the function's return value.
    a.DefinirPergunta([](const QString& pergunta) { return funcoes::Pergunta(pergunta); });
    return a;
}

void TFrmAtualizaTabelas::mostrar(const ResultadoAtualizacao& r)
{
    switch (r.caixa) {
    // Nenhuma shows no box, for results that need no message.
    case ResultadoAtualizacao::Caixa::Nenhuma: break;
    case ResultadoAtualizacao::Caixa::Aviso: funcoes::Aviso(r.mensagem); break;
    case ResultadoAtualizacao::Caixa::Alerta: funcoes::Alerta(r.mensagem); break;
    case ResultadoAtualizacao::Caixa::Erro: funcoes::Erro(r.mensagem); break;
    }
}

void TFrmAtualizaTabelas::BtnAtualizaNCMClick()
{
    QString arquivo;
    if (arquivo_->isChecked()) {
        // Runs before the button is disabled and the wait label appears, so cancelling the dialog
        // leaves the window as it was.
        arquivo = EscolherArquivo ? EscolherArquivo() : QString();
        if (arquivo.isEmpty()) return;
    }
    aguarde_->setVisible(true);
    btnNcm_->setEnabled(false);
    // Lets the wait label and the disabled button be drawn before the long call blocks the thread.
    // Leaving out user input keeps a click or key press from starting another action in the middle
    // of this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    auto progresso = [this](int feitos, int total) {
        progressoNcm_->setMaximum(total);
        progressoNcm_->setValue(feitos);
        // repaint() draws at once; update() would only queue a paint event that waits until the
        // import is over.
        progressoNcm_->repaint();
    };
    auto a = atualizador();
    // `arquivo` is empty here only when the online option is selected, because a cancelled dialog
    // has already returned. The path alone therefore chooses the source.
    const ResultadoAtualizacao r = arquivo.isEmpty() ? a.AtualizarNcmOnline(uf_ ? uf_() : QString(), progresso)
                                                     : a.AtualizarNcmArquivo(arquivo, progresso);
    aguarde_->setVisible(false);
    btnNcm_->setEnabled(true);
    // After success the bar returns to zero for the next run; after a failure it stays where the
    // work stopped.
    if (r.ok) progressoNcm_->setValue(0);
    mostrar(r);
}

void TFrmAtualizaTabelas::AtualizarEsquemas(PacoteEsquemas pacote)
{
    // The enum value serves as an index into an array of three, so a new package also needs a
    // larger array and its own row in the constructor.
    QProgressBar* barra = progressoEsquemas_[static_cast<int>(pacote)];
    auto a = atualizador();
    // The callback passes its number straight to the bar, whose range was set to 0 to 100, so it
    // has to be a percentage. An unset folder reader yields an empty path.
    const ResultadoAtualizacao r = a.AtualizarEsquemas(pacote, pastaNfce_ ? pastaNfce_() : QString(), [barra](int p) {
        barra->setValue(p);
        barra->repaint();
    });
    mostrar(r);
}
