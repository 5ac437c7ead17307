#pragma once
// The splash window of the start-up: the artwork (or this station's partner logo), a progress bar
// and a status label over it. It shows what the schema check and the migration run report through
// esquema::Progresso; the work itself runs without it.

#include "schema/migracao.h"

#include <QSqlDatabase>
#include <QWidget>

class QLabel;
class QProgressBar;

class TFrmSplash : public QWidget, public esquema::Progresso {
    Q_OBJECT
public:
    // db and estacao: for the partner logo of parametros_nota (estacao: digits only).
    TFrmSplash(QSqlDatabase db, const QString& estacao, QWidget* parent = nullptr);

    // esquema::Progresso
    void Rotulo(const QString& texto) override;
    void Barra(int minimo, int maximo, int posicao) override;
    void Avancar() override;
    void Ocultar() override;

    QLabel* cxImage1() const { return cxImage1_; }
    QProgressBar* progresso() const { return progresso_; }
    QLabel* lblinf() const { return lblinf_; }
    // The file the logo was loaded from, empty when the artwork stays.
    const QString& ArquivoLogo() const { return arquivoLogo_; }

private:
    void FormCreate(QSqlDatabase db, const QString& estacao);
    bool carregarLogo(const QString& caminho);

    QLabel* cxImage1_;
    QProgressBar* progresso_;
    QLabel* lblinf_;
    QString arquivoLogo_;
};

// The one instance while the start-up shows it.
extern TFrmSplash* FrmSplash;
