#pragma once
// "Manifestação do Destinatário Cte": the company's list of CT-e of a period, the distribution's
// query and the import of a file, and the manifestation of the focused CT-e. The authority's calls
// run on the CT-e desk's worker (its component and connection); the list reads the main connection.

#include "invoicing/nfe/trabalhador.h"
#include "invoicing/transport/gerencia_transporte.h"

#include <QSqlDatabase>
#include <QWidget>

#include <functional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace transportdesk {

class TFrmManifestacaoCTe : public QWidget {
public:
    TFrmManifestacaoCTe(QSqlDatabase db, nfedesk::Trabalhador<GerenciaTransporte>& trabalhador, QWidget* parent = nullptr);

    void Listar();
    void Consultar();
    void ImportarXml();
    void Transmitir();
    // "Download do XML" of the listed CT-e `pk` (the row's button, disabled meanwhile).
    void BaixarXml(int pk, QPushButton* botao = nullptr);
    // The file the import reads (an open-file dialog by default; the tests give it).
    std::function<QString()> pedirArquivo;
    // The folder the download saves into (a folder dialog by default).
    std::function<QString()> pedirPasta;

    QTableWidget* Grade() const { return m_grade; }
    QComboBox* Escolha() const { return m_escolha; }
    QPlainTextEdit* Justificativa() const { return m_justificativa; }
    QPushButton* BotaoTransmitir() const { return m_transmitir; }
    QPushButton* BotaoConsultar() const { return m_consultar; }
    QPushButton* BotaoImportar() const { return m_importar; }

private:
    void LinhaAtual();
    int PkAtual() const;

    QSqlDatabase m_db;
    nfedesk::Trabalhador<GerenciaTransporte>& m_trabalhador;
    QLineEdit* m_chave = nullptr;
    QLineEdit* m_numero = nullptr;
    QLineEdit* m_emitente = nullptr;
    QLineEdit* m_emissao = nullptr;
    QComboBox* m_escolha = nullptr;
    QPlainTextEdit* m_justificativa = nullptr;
    QPushButton* m_transmitir = nullptr;
    QPushButton* m_importar = nullptr;
    QPushButton* m_consultar = nullptr;
    QDateEdit* m_de = nullptr;
    QDateEdit* m_ate = nullptr;
    QTableWidget* m_grade = nullptr;
};

}  // namespace transportdesk
