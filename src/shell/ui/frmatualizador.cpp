/*
 * Runs the update check on a worker thread while a modal window shows its progress. The worker
 * reports through ProgressoJanela, whose signals are queued to the interface thread, where the
 * widgets are changed. A check ends through terminou() with the worker's result, or through
 * reject() when the user leaves first; fechando_ lets just one of them set the outcome. Both wait
 * for the thread, because it uses verificacao_, which belongs to the window.
 */
#include "shell/ui/frmatualizador.h"

#include "shell/mensagens.h"
#include "shell/ui/modal.h"

#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

using atualizacao::Resultado;

namespace {

// Its methods are called from the worker, so they touch no widget and do nothing but emit the
// window's signals.
class ProgressoJanela : public atualizacao::Progresso {
public:
    explicit ProgressoJanela(TFrmAtualizador* j) : j_(j) {}
    void servidorRespondeu() override { emit j_->sinalServidor(); }
    void inicioTransferencia(qint64 total) override { emit j_->sinalInicio(total); }
    void recebidos(qint64 n) override { emit j_->sinalRecebidos(n); }
    void fimTransferencia() override { emit j_->sinalFim(); }

private:
    TFrmAtualizador* j_;
};

}  // namespace

TFrmAtualizador::TFrmAtualizador(atualizacao::Configuracao c, atualizacao::Ambiente a, QWidget* parent)
    : QDialog(parent), progresso_(std::make_unique<ProgressoJanela>(this))
{
    setWindowTitle(QStringLiteral("Verificando atualizações aguarde..."));
    setFixedSize(596, 228);
    auto* l = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Atualização Automática"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    titulo->setFont(f);
    l->addWidget(titulo);
    l->addWidget(new QLabel(QStringLiteral("Verificando se existe uma versão mais recente para download, aguarde...")));
    barra = new QProgressBar;
    barra->setRange(0, 0);
    l->addWidget(barra);
    lblStatus = new QLabel;
    lblContador = new QLabel;
    l->addWidget(lblStatus);
    l->addWidget(lblContador);
    BTNIniciar = new QPushButton(QStringLiteral("&Continuar sem atualizar"));
    BTNIniciar->setEnabled(false);
    l->addWidget(BTNIniciar, 0, Qt::AlignRight);
    connect(BTNIniciar, &QPushButton::clicked, this, &TFrmAtualizador::reject);

    verificacao_ = std::make_unique<atualizacao::Verificacao>(std::move(c), std::move(a), progresso_.get());

    connect(this, &TFrmAtualizador::sinalServidor, this, [this] { BTNIniciar->setEnabled(true); }, Qt::QueuedConnection);
    // A total that is unknown or under 1 KiB gives the range 0 to 0, which Qt draws as a busy bar.
    // 5242880 bytes give a maximum of 5120.
    connect(this, &TFrmAtualizador::sinalInicio, this, [this](qint64 total) {
        // The bar counts KiB so that sizes above 2 GiB still fit.
        barra->setRange(0, total > 0 ? int(total / 1024) : 0);
        barra->setValue(0);
        lblStatus->setText(QStringLiteral("Download em andamento, aguarde...!"));
    }, Qt::QueuedConnection);
    connect(this, &TFrmAtualizador::sinalRecebidos, this, [this](qint64 n) {
        if (barra->maximum() > 0)
            barra->setValue(int(qMin<qint64>(n / 1024, barra->maximum())));
        lblContador->setText(QStringLiteral("Transferidos: ") + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n / 1024)
                             + QStringLiteral(" Kb"));
    }, Qt::QueuedConnection);
    connect(this, &TFrmAtualizador::sinalFim, this, [this] {
        // A bar still in busy mode has no end to reach, so it gets the range 0 to 1 and is then
        // filled.
        if (barra->maximum() == 0)
            barra->setRange(0, 1);
        barra->setValue(barra->maximum());
        lblStatus->setText(QStringLiteral("Download Concluído!"));
    }, Qt::QueuedConnection);
}

// The worker must have stopped before the members it uses are destroyed.
TFrmAtualizador::~TFrmAtualizador() { abandonar(); }

void TFrmAtualizador::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    iniciar();
}

void TFrmAtualizador::iniciar()
{
    // A window shown again, or started by hand and then shown, does not run a second check.
    if (iniciada_)
        return;
    iniciada_ = true;
    resultado_ = Resultado::Abandonada;
    thread_ = QThread::create([this] {
        const Resultado r = verificacao_->executar();
        // Posted to the interface thread, since terminou() changes the window. It is queued before
        // the thread finishes, so it comes ahead of the thread's deleteLater.
        QMetaObject::invokeMethod(this, [this, r] { terminou(r); }, Qt::QueuedConnection);
    });
    // The thread object deletes itself after finishing, so thread_ has to be cleared after each
    // wait() or it would dangle.
    connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
    thread_->start(QThread::HighestPriority);
    if (!thread_->isRunning() && !thread_->isFinished()) {
        UFuncoesMensagens::Alerta(QStringLiteral("Ocorreu algum problema durante a atualização!"));
        thread_ = nullptr;
    }
}

void TFrmAtualizador::abandonar()
{
    if (!thread_)
        return;
    // The request to stop must come before the wait; otherwise the interface would hang until the
    // whole check had run.
    verificacao_->abandonar();
    thread_->wait();
    thread_ = nullptr;
}

void TFrmAtualizador::reject()
{
    // The user leaves while the check still works: the check is abandoned.
    if (thread_ && !fechando_) {
        verificacao_->abandonar();
        thread_->wait();
        thread_ = nullptr;
        resultado_ = Resultado::Abandonada;
        fechando_ = true;
        emit concluida();
    }
    QDialog::reject();
}

void TFrmAtualizador::terminou(Resultado r)
{
    // reject() has already settled the outcome, and a result that was still in the queue is
    // dropped.
    if (fechando_)
        return;
    // Set before the warning below, whose message box may run its own event loop while this method
    // is still unfinished.
    fechando_ = true;
    if (thread_) {
        thread_->wait();
        thread_ = nullptr;
    }
    resultado_ = r;
    jaAtualizado_ = verificacao_->jaAtualizado();
    if (!verificacao_->aviso().isEmpty())
        UFuncoesMensagens::Alerta(verificacao_->aviso());
    emit concluida();
    done(r == Resultado::Atualizada ? QDialog::Accepted : QDialog::Rejected);
}

Resultado TFrmAtualizador::Mostrar(const atualizacao::Configuracao& c, bool* jaAtualizado)
{
    TFrmAtualizador j(c, atualizacao::Ambiente::padrao());
    funcoes::ExecutarModal(j);
    if (jaAtualizado)
        *jaAtualizado = j.jaAtualizado();
    return j.threadConcluida();
}
