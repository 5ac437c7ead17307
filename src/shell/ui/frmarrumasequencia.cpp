/*
 * Shows a small dialog that runs the sequence repair over a database connection and reports how it
 * went. Abrir() goes through a shared pointer to the one open window, and the start button leads
 * to iniciar(). The repair runs on the interface thread, so the window does not respond until it
 * ends. Full success closes the dialog; a failure leaves it open for another try.
 */
#include "shell/ui/frmarrumasequencia.h"
#include "shell/funcoes_sql.h"

#include "shell/mensagens.h"
#include "shell/sequencias.h"
#include "shell/ui/modal.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A QPointer turns null when the window is destroyed, so no dangling address stays behind.
QPointer<TFrmArrumaSequencia> gFrmArrumaSequencia;
}

TFrmArrumaSequencia* TFrmArrumaSequencia::Abrir(QSqlDatabase db, QWidget* pai)
{
    return funcoes::AbrirUnica(gFrmArrumaSequencia, [&db, pai] { return new TFrmArrumaSequencia(db, pai); });
}

TFrmArrumaSequencia::TFrmArrumaSequencia(QSqlDatabase db, QWidget* parent) : QDialog(parent), db_(db)
{
    setWindowTitle(QStringLiteral("Verificar sequências"));
    resize(513, 127);
    auto* l = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Verificar sequências"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titulo->setFont(f);
    l->addWidget(titulo);
    l->addWidget(new QLabel(QStringLiteral("Execute a correção para arrumar todas as sequências do banco de dados.")));
    auto* b = new QHBoxLayout;
    BtnIniciar = new QPushButton(QStringLiteral("&Iniciar verificação de  sequências"));
    BtnSair = new QPushButton(QStringLiteral("S&air"));
    b->addStretch();
    b->addWidget(BtnIniciar);
    b->addWidget(BtnSair);
    l->addLayout(b);
    connect(BtnIniciar, &QPushButton::clicked, this, &TFrmArrumaSequencia::iniciar);
    connect(BtnSair, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmArrumaSequencia::iniciar()
{
    BtnIniciar->setEnabled(false);
    BtnIniciar->setText(QStringLiteral("Aguarde..."));
    // The repair blocks the event loop, so pending repaints are run now to make the disabled
    // button and "Aguarde..." visible. User input is held back so that no click is handled in the
    // middle of this method.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    bool fechar = false;
    try {
        const ResultadoSequencias r = ArrumarSequencias(db_);
        // Failures arrive in two ways: columns that could not be checked are listed in falhas,
        // while an exception ends the whole run and is handled below.
        if (r.falhas.isEmpty()) {
            UFuncoesMensagens::Aviso(QStringLiteral("Sequências atualizadas com sucesso!"));
            fechar = true;
        } else {
            UFuncoesMensagens::Erro(QStringLiteral("As sequências destas colunas não puderam ser verificadas:\r")
                                    + r.falhas.join(u'\r'));
        }
    } catch (const std::exception& e) {
        UFuncoesMensagens::Erro(funcoes::MensagemErroUsuario(e));
    }
    BtnIniciar->setText(QStringLiteral("&Corrigir Selecionadas"));
    BtnIniciar->setEnabled(true);
    // Closing waits until here so that the button is restored on every path that reaches this
    // point.
    if (fechar)
        accept();
}
