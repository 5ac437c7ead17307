#pragma once
// TFrmConsultaNFe: "Consulta Situação da NFe na SEFAZ", the authority's current answer for the
// desk's note. On showing it runs the consultation (ConsultaNFE, given by the desk: on its worker
// when it has one), which records an answer the row does not hold yet, and then shows the answer and
// the note's registered events in either case. Closed by "Sair" or Esc.

#include "invoicing/nfe/consulta_nfe.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace nfedesk {

class TFrmConsultaNFe : public QDialog {
public:
    // `consultar`: the consultation of the note; nothing when it could not be run.
    using Consultar = std::function<std::optional<ConsultaFeita>()>;

    TFrmConsultaNFe(int numero, const QString& chave, Consultar consultar, QWidget* parent = nullptr);

    // Runs the consultation and fills the fields (FormShow); the tests call it directly.
    void Executar();
    const std::optional<ConsultaFeita>& Feita() const { return m_feita; }

    QLineEdit* Numero() const { return m_numero; }
    QLineEdit* Chave() const { return m_chave; }
    QLineEdit* Status() const { return m_status; }
    QLineEdit* Mensagem() const { return m_mensagem; }
    QLineEdit* Protocolo() const { return m_protocolo; }
    QLineEdit* Recebimento() const { return m_recebimento; }
    QPlainTextEdit* Eventos() const { return m_eventos; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    Consultar m_consultar;
    bool m_consultado = false;
    std::optional<ConsultaFeita> m_feita;
    QLineEdit* m_numero = nullptr;
    QLineEdit* m_chave = nullptr;
    QLineEdit* m_status = nullptr;
    QLineEdit* m_mensagem = nullptr;
    QLineEdit* m_protocolo = nullptr;
    QLineEdit* m_recebimento = nullptr;
    QPlainTextEdit* m_eventos = nullptr;
};

}  // namespace nfedesk
