#pragma once
// "Configurações" (menu "Alterar Plano de Fundo"): the station's wallpaper picture, saved in its
// parametros_backup row and loaded into the main window at once.

#include <QSqlDatabase>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace exchange {

class TFrmBackup : public QWidget {
    Q_OBJECT
public:
    TFrmBackup(QSqlDatabase db, int estacao, QWidget* parent = nullptr);
    QLineEdit* caminho_papel_de_parede;
    QPushButton* cxButton1;
    // Asks, saves and loads the picture; true when saved.
    bool cxButton1Click();
    // The main window's wallpaper loader (CarregarPlanoFundo).
    std::function<bool(const QString&)> carregarPlanoFundo;

private:
    QSqlDatabase db_;
    int estacao_;
};

}  // namespace exchange
