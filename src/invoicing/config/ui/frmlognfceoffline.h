#pragma once
// "Log de NFCe Offline": the passes to correct in a list ("Pesquisar"), a pass with its sale's items
// ("Informações"); a thin window over TLogNFCeOffline.

#include "invoicing/config/estacao/log_nfce_offline.h"

#include <QWidget>

#include <functional>

class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QTableWidget;

class TFrmLogNFCeOffline : public QWidget {
public:
    TFrmLogNFCeOffline(QSqlDatabase db, std::function<void(int)> imprimirVenda, QWidget* parent = nullptr);

    QDateEdit* De() const { return de_; }
    QDateEdit* Ate() const { return ate_; }
    QTableWidget* Grade() const { return grade_; }
    QTableWidget* Itens() const { return itens_; }
    QStackedWidget* Paginas() const { return paginas_; }
    const std::vector<fiscalconfig::PassagemNFCeOffline>& Linhas() const { return linhas_; }

    void Pesquisar();
    void MostrarLinha(int linha);
    void Imprimir();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    fiscalconfig::TLogNFCeOffline log_;
    std::function<void(int)> imprimir_;
    QStackedWidget* paginas_;
    QDateEdit *de_, *ate_;
    QTableWidget *grade_, *itens_;
    QLabel* detalhes_;
    QPlainTextEdit* texto_;
    std::vector<fiscalconfig::PassagemNFCeOffline> linhas_;
    int atual_ = -1;
};
