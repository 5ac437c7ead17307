#pragma once
// "Atualizar Tabelas do Sistema": the NCM table (online or from a chosen file) and the three schema
// packages, each with its progress bar; a thin window over AtualizadorTabelas. The emitter's state
// and the NFC-e schema folder come from the station's fiscal parameters through the given readers.

#include "invoicing/config/tabelas/atualizador.h"

#include <QSqlDatabase>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

class TFrmAtualizaTabelas : public QWidget {
    Q_OBJECT
public:
    TFrmAtualizaTabelas(QSqlDatabase db, std::function<QString()> uf, std::function<QString()> pastaNfce, QWidget* parent = nullptr);

    // The file dialog of "Selecionar Arquivo" (replaced by the tests); empty: cancelled.
    std::function<QString()> EscolherArquivo;

    void BtnAtualizaNCMClick();
    // "Importar CEST": the national CEST table from a CSV file the user picks (EscolherArquivoCest).
    void ImportarCest();
    std::function<QString()> EscolherArquivoCest;
    void AtualizarEsquemas(fiscalconfig::PacoteEsquemas pacote);

    QRadioButton* Online() const { return online_; }
    QRadioButton* Arquivo() const { return arquivo_; }
    QPushButton* BotaoNcm() const { return btnNcm_; }
    QPushButton* BotaoCest() const { return btnCest_; }
    QProgressBar* ProgressoNcm() const { return progressoNcm_; }

private:
    void mostrar(const fiscalconfig::ResultadoAtualizacao& r);
    fiscalconfig::AtualizadorTabelas atualizador() const;

    QSqlDatabase db_;
    std::function<QString()> uf_, pastaNfce_;
    QRadioButton* arquivo_ = nullptr;
    QRadioButton* online_ = nullptr;
    QPushButton* btnNcm_ = nullptr;
    QPushButton* btnCest_ = nullptr;
    QLabel* aguarde_ = nullptr;
    QProgressBar* progressoNcm_ = nullptr;
    QProgressBar* progressoEsquemas_[3] = {};
};
