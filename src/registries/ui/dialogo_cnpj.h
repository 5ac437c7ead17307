#pragma once
// The public CNPJ look-up dialog ("Buscar Dados do Contribuinte na SEFAZ"): the CNPJ given by the
// registry, "Consultar" over the REST look-up, the results in editors the user may correct, and
// "&Confirmar" as the only way to hand them back (closing the window or "C&ancelar" hands nothing).

#include <QDialog>
#include <QMap>
#include <QVariantMap>

#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace registries {

class TFrmConsultaCNPJ : public QDialog {
    Q_OBJECT
public:
    explicit TFrmConsultaCNPJ(QWidget* parent = nullptr);
    bool podeAtualizarDados = false;

    QLineEdit* EditCNPJ = nullptr;
    QPushButton* btnConsultar = nullptr;
    QLineEdit* Editor(const QString& nome) const { return editores_.value(nome); }
    void Consultar();
    // The results as the registries take them (see ServicosShell::ConsultaPublica).
    QVariantMap Resultado() const;

    // Runs the dialog for the document; the confirmed results.
    static std::optional<QVariantMap> Consultar(const QString& cnpj, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* ev) override;

private:
    QMap<QString, QLineEdit*> editores_;
};

}  // namespace registries
