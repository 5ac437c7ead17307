#pragma once
// The medicine price import window ("Importar Arquivo ABCFarma"): whether the name takes the
// presentation, the progress, Confirmar (the import, the button disabled meanwhile) and Cancelar.

#include "pharmacy/precos/importacao_abc.h"

#include <QSqlDatabase>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace farmacia::ui {

class TFrmImportaArquivoABCFarma : public QWidget {
    Q_OBJECT
public:
    using FabricaCliente = std::function<std::unique_ptr<precos::ClienteABC>()>;
    explicit TFrmImportaArquivoABCFarma(QSqlDatabase db, FabricaCliente cliente = {}, QWidget* parent = nullptr);
    QCheckBox* Mesclar() const { return mesclar_; }
    QLabel* TextoProgresso() const { return texto_; }
    QProgressBar* Progresso() const { return progresso_; }
    bool Confirmar();

private:
    QSqlDatabase db_;
    FabricaCliente cliente_;
    QCheckBox* mesclar_;
    QProgressBar* progresso_;
    QLabel* texto_;
    QPushButton* confirmar_;
};

}  // namespace farmacia::ui
