/*
 * Edits the wallpaper path kept for one station. The constructor fills the field with the stored
 * path, and the save handler asks for confirmation, writes the trimmed text, tells the program to
 * load it and closes the form. A refusal or a failed write leaves the form open with the text as
 * typed.
 */
#include "exchange/ui/frm_plano_fundo.h"

#include "exchange/estacao/parametros_backup.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace exchange {

TFrmBackup::TFrmBackup(QSqlDatabase db, int estacao, QWidget* parent) : QWidget(parent), db_(db), estacao_(estacao)
{
    setObjectName(QStringLiteral("FrmBackup"));
    setWindowTitle(QStringLiteral("Configurações"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Plano de Fundo")), 0, 0, 1, 2);
    caminho_papel_de_parede = new QLineEdit;
    caminho_papel_de_parede->setObjectName(QStringLiteral("caminho_papel_de_parede"));
    auto* procurar = new QPushButton(QStringLiteral("..."));
    procurar->setFixedWidth(36);
    g->setColumnStretch(0, 1);
    g->addWidget(caminho_papel_de_parede, 1, 0);
    g->addWidget(procurar, 1, 1);
    cxButton1 = new QPushButton(QStringLiteral("Salvar Configurações"));
    g->addWidget(cxButton1, 2, 0, 1, 2);
    caminho_papel_de_parede->setText(LerPapelDeParede(db_, estacao_));
    connect(procurar, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Selecione a Imagem que deseja Exibir como Plano de Fundo"),
                                                       platform::dataDir(), kFiltroImagens);
        // Choosing an image only fills the field; nothing is stored until the save button is
        // confirmed.
        if (!f.isEmpty()) caminho_papel_de_parede->setText(f);
    });
    connect(cxButton1, &QPushButton::clicked, this, [this] { cxButton1Click(); });
    resize(480, 120);
}

bool TFrmBackup::cxButton1Click()
{
    if (!funcoes::Pergunta(QStringLiteral("Confirma a Alteração?"))) return false;
    try {
        GravarPapelDeParede(db_, estacao_, caminho_papel_de_parede->text().trimmed());
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return false;
    }
    // Runs after the write has succeeded, so the background on screen does not change when saving
    // fails. The callback is optional, and it gets the same trimmed path that was stored.
    if (carregarPlanoFundo) carregarPlanoFundo(caminho_papel_de_parede->text().trimmed());
    close();
    return true;
}

}  // namespace exchange
