#pragma once
// "Encerramento do MDF-e": the date and the municipality where the trip ended, asked before the
// closing event leaves (the manifest's first unloading municipality and today offered). The state
// list narrows the municipalities; a municipality is typed or picked; Enter confirms, Esc cancels.

#include "invoicing/transport/gerencia_mdfe.h"

#include <QDialog>
#include <QSqlDatabase>

#include <optional>

class QComboBox;
class QDateEdit;

namespace transportdesk {

class TDlgEncerramentoMDFe : public QDialog {
public:
    TDlgEncerramentoMDFe(QSqlDatabase db, const LocalEncerramento& proposto, QWidget* parent = nullptr);

    // What is shown: the date and the municipality's code (0 when none is chosen).
    LocalEncerramento Local() const;
    QDateEdit* Data() const { return m_data; }
    QComboBox* Estado() const { return m_uf; }
    QComboBox* Municipio() const { return m_municipio; }

    // Asks (modal); nothing when cancelled.
    static std::optional<LocalEncerramento> Perguntar(QSqlDatabase db, const LocalEncerramento& proposto, QWidget* parent);

private:
    void Municipios();
    void accept() override;

    QSqlDatabase m_db;
    QDateEdit* m_data = nullptr;
    QComboBox* m_uf = nullptr;
    QComboBox* m_municipio = nullptr;
};

}  // namespace transportdesk
