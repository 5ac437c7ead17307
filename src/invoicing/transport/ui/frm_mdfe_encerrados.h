#pragma once
// "Consulta MDFes não encerrados": the manifests the authority holds open for the company, asked on
// the desk's worker when the window is shown and kept in MDFE_NAO_ENCERRADOS (each key once), and
// the closing of one of them ("Encerrar" of its row, or Enter on the row) at the place and date
// asked. A key without its own authorised manifest here is refused before anything is asked.

#include "invoicing/nfe/trabalhador.h"
#include "invoicing/transport/gerencia_mdfe.h"

#include <QDialog>
#include <QSqlDatabase>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace transportdesk {

class TFrmMDFeEncerrados : public QDialog {
public:
    TFrmMDFeEncerrados(QSqlDatabase db, nfedesk::Trabalhador<GerenciaTransporte>& trabalhador, QWidget* parent = nullptr);
    ~TFrmMDFeEncerrados() override;

    // Asks the authority (on the worker) and lists again; done once when the window is shown.
    void Consultar();
    // The rows not closed, from the table.
    void Listar();
    // Closes the row's manifest (asks its place and date first).
    void Encerrar(int linha);

    // Asks the closing's place and date for the manifest of that number (the dialog by default).
    std::function<std::optional<LocalEncerramento>(int numero, const LocalEncerramento& proposto)> pedirLocal;

    QTableWidget* Grade() const { return m_grade; }
    const std::vector<NaoEncerrado>& Linhas() const { return m_linhas; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QSqlDatabase m_db;
    nfedesk::Trabalhador<GerenciaTransporte>& m_trabalhador;
    QTableWidget* m_grade = nullptr;
    QLabel* m_situacao = nullptr;
    QPushButton* m_consultar = nullptr;
    std::vector<NaoEncerrado> m_linhas;
    bool m_consultado = false;
};

}  // namespace transportdesk
